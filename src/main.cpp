// Program entry: everything happens in the library.
#include "driver/driver.h"

int main(int argc, char** argv) {
    return zam::run(argc, argv);
}
