// Where the executor and the command table hand over to other parts of the program:
// external filters, definitions, %-expansion of command lines, includes, rule lookup
// and definition, the statement and macro layer. Each reports the command as unknown
// until its part arrives, so that nothing pretends to have worked. The output file of
// o is opened by the driver, which defines cmdoutput; definitions and the statement
// and macro layer are defined in macro/.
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
// A statement keyword or a defined macro at the start of a command: runs it with the
// rest of the line and returns true; false for any other word (defined by the macro
// layer).
bool cmdstatement(const char* text);
// o: opens the output file or returns to standard output, as the stored oflag and
// oextflag say (name: the name or extension given, empty for the bare forms, nullptr
// for "-").
void cmdoutput(const char* name);

}  // namespace zam
