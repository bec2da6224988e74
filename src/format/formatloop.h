// The formatting loop: reads characters, builds indentation, paragraphs and filled
// lines, and hands finished lines to the writer. Owns LoopState `loop`.
#pragma once

#include "input/sjis.h"

namespace zam {

struct LoopState {
    int curc = 12;          // the current character; system variable
    int prevc = 12;         // the previous character that was not consumed; system variable
    int pprevc = 12;        // the one before prevc
    int solflag = 0;        // at the very start of an input line; system variable
    int sol2flag = 0;       // nothing but blanks since the last line end; system variable
    bool alignwas = false;  // alignment was on at the previous character
    bool bypassreq = false; // the next character skips the replacement stage (~\, convin)
    int cmddot = 0;         // command-line character of the line-start rule, 0 if none
    int mcmddot = 255;      // command-line marker of the macro language; system variable
};
extern LoopState loop;      // defined in formatloop.cpp

// Restores the loop state and the caches of the loop to their start.
void resetloop();
// Formats the current input source to its end, with a recovery point for errors.
void runinput();
// The end of an input: writes the line still being built.
void endinput();
// The character loop; returns at the end of the input source.
void formatloop();
// Starts a paragraph, and with it a new output line.
void newpara();
// Starts an output line: quote prefix, indentation, continuation indent.
void startline();
// Ends the line and the paragraph (end of input, sp).
void endline();
// Writes a line with body as a forced break; a continuation line follows.
void breakline();
// The first body character of the output line is coming.
void bodystart();
// At a line feed while filling: true when the paragraph ends there.
bool paraend();
// Ends the paragraph at a line feed: trims, writes, adds the al blank line.
void endpara();
// Skips the blank input lines that follow.
void skipblank();
// True when the rest of the input line is blank (or the input ends).
bool restblank();
// Intake conversion of curc by the cz or ch setting.
void convin();

}  // namespace zam
