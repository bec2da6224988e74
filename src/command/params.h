// The parameter forms shared by the formatting commands: numbers with relative changes
// and on/off suffixes, flags, optional texts, texts, character sets and queries.
#pragma once

#include <string>

namespace zam {

// The numeric form: "?" and "??" query the flag and the value; a trailing "+" or "-"
// switches the flag; a leading "+" or "-" changes the value relatively, "=" sets it
// without touching the flag, a bare number sets it and switches the flag on. The value
// is clamped to min..max. Returns the flag's final value.
int numparam(const char* param, int& flag, int& value, int min, int max);
// The flag form: numparam with the flag as its own value, 0..255.
int flagparam(const char* param, int& flag);
// The optional-text form: nothing, "+", "-", "?" are flag forms (returns false); "??"
// and any text return true for the caller to handle; "/" or a quote also set the flag.
bool optstrparam(const char* param, int& flag);
// Skips one "/" or "=" at p; the end of the parameter or a double quote stay;
// anything else is an invalid parameter.
const char* strstart(const char* p);
// A string parameter (quotes and backslash escapes) up to the stop byte (-1: to the
// end, 0: to white space); *end receives where it stopped.
std::string strparamtext(const char* p, const char** end, int stop);
// The character-set form: nothing restores the default, "?" replies, "=" replaces,
// "/" or a quoted text appends.
void setparam(std::string& current, const char* dflt, const char* param);
// The text form: nothing restores the default, "?" replies, otherwise the text
// (after strstart) replaces the current one.
void textparam(std::string& current, const char* dflt, const char* param);
// Validates the page-range texts of pp, removing leading zeros.
void checkpages();
// The hz command: shows or changes the half-width/full-width table.
void hzparam(const char* param);

// "Invalid parameter: %s" and "Unknown command: %s" with the current command.
[[noreturn]] void badparam();
[[noreturn]] void badcmd();

}  // namespace zam
