// Test fixture for includes and filters: the engine fixture with a scratch folder for
// the files, its own temporary folder (checked empty at the end), a file as the input
// and the reply cleared.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

#include "command/executor.h"
#include "command/reply.h"
#include "format/enginetest.h"

namespace zam {

class FileTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("zamfiles" + std::to_string(getpid()) + "-" + std::to_string(serial_++));
        std::filesystem::create_directories(dir_ / "tmp");
        tmp_ = (dir_ / "tmp").string();
        drv.tmpdir = tmp_.c_str();
        drv.zampath = nullptr;
        clearreply();
        exec = ExecState{};
        diag.error = 0;
        // Includes switch embedded commands on and off with these; the rules they
        // define are not what these tests are about.
        settings.escmds.clear();
        settings.eccmds.clear();
    }
    void TearDown() override {
        EXPECT_TRUE(std::filesystem::is_empty(dir_ / "tmp")) << "temporary files left";
        drv.tmpdir = nullptr;
        drv.zampath = nullptr;
        drv.infile = nullptr;
        input_.reset();
        std::filesystem::remove_all(dir_);
        diag.error = 0;
        EngineTest::TearDown();
    }

    std::string path(std::string_view name) const { return (dir_ / name).string(); }

    void writefile(std::string_view name, std::string_view text) {
        std::filesystem::create_directories((dir_ / name).parent_path());
        std::ofstream f(dir_ / name, std::ios::binary);
        f << text;
    }
    std::string readfile(std::string_view name) {
        std::ifstream f(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    // Makes a file holding the text the current input, read in text mode.
    void input(std::string_view text) {
        drv.infile = nullptr;
        writefile("input", text);
        input_ = InStream::open(path("input"), true);
        ASSERT_TRUE(input_);
        drv.infile = input_.get();
        in.textonly = false;
    }
    // Whatever is left of the input.
    std::string rest() {
        std::string text;
        while (std::size_t n = readline()) text.append(in.ibuf.data(), n);
        return text;
    }
    static const std::string& replied() { return replytext(); }

    std::filesystem::path dir_;
    std::string tmp_;
    std::unique_ptr<InStream> input_;
    static inline int serial_ = 0;
};

}  // namespace zam
