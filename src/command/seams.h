// Where the executor and the command table hand over to other parts of the program:
// external filters (command/filter.cpp), definitions and the statement and macro layer
// (macro/define.cpp), %-expansion of command lines, rule lookup and definition
// (command/seams.cpp), includes (command/include.cpp) and the output file of o, which
// the driver opens (driver/outfile.cpp).
#pragma once

namespace zam {

// "!": the rest of the line is an external command filter.
void cmdfilter(const char* text);
// "##": the rest of the line is a macro definition (defined by the macro layer).
void cmddefine(const char* text);
// "&": the rest of the line is expanded with %-conversions and executed.
void cmdexpand(const char* text);
// "@": includes a file ("=" before the name: the exact name).
void cmdinclude(const char* text);
// ":": looks the text up in the replacement rules and sends the result as codes.
void cmdlookup(const char* text);
// r: defines replacement rules (the text after the leading "/").
void cmdrule(const char* text);
// rc: clears the replacement rules (2: also the second list and the embedded state).
void cmdclearrules(int which);
// The leading name [name, nameend) of a command (see cmdhead): when it is a defined
// macro or a statement keyword, runs it with the rest of the line and returns true;
// false for any other word (defined by the macro layer).
bool cmdstatement(const char* name, const char* nameend);
// o: opens the output file or returns to standard output, as the stored oflag and
// oextflag say (name: the name or extension given, empty for the bare forms, nullptr
// for "-").
void cmdoutput(const char* name);

}  // namespace zam
