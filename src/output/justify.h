// Alignment and justification: the stretch points of the current line, and writing a
// line with its free columns spread into it (aligned, even, centred, flush right, or
// repeated fill characters). Owns AlignState `align`.
#pragma once

#include <array>
#include <cstdint>

namespace zam {

inline constexpr int maxstretch = 80;   // stretch points a line can hold

// Kinds of stretch points.
inline constexpr int fillnext = 1;   // repeats the character after the point (~<)
inline constexpr int fillprev = 2;   // repeats the character before the point (~>)
inline constexpr int gappoint = 4;   // blanks where alignment may widen the line

struct StretchPoint {
    std::uint16_t column;   // column the point stands before [cols]
    std::int16_t kind;      // fillnext, fillprev or gappoint
};

struct AlignState {
    std::array<StretchPoint, maxstretch> stretch{};  // the stretch points of the line
    int nstretch = 0;         // points stored
    bool fixstretch = false;  // a fill point was recorded: gap points are ignored
    bool alignflip = false;   // the surplus of a division goes to the left gaps
    int stretchlow = 0;       // gap points at or left of this column are ignored [cols]
};
extern AlignState align;      // defined in justify.cpp

// Records a stretch point; fill points switch the line to fill mode even when the
// table is full.
void addstretch(int column, int kind);
inline void addgap(int column) { addstretch(column, gappoint); }
// Empties the table and leaves fill mode (at the start of every output line).
void clearstretch();
// Index of the next usable point after index i (-1 to start), nstretch when none.
int nextstretch(int i);
// Writes the body of the current line for outline: through justify when the line
// has fill points, is centred, flush right, evenly spread, or folded with gap points;
// otherwise unchanged.
void alignline();
// Writes the whole current line with the free columns distributed.
void justify();
// The character at column t is drawn double width / the double-byte character at
// column t is drawn single width (enlargement decorations).
bool widened(int t);
bool narrowed(int t);
// Under pw 1: rewrites the padded wide characters of the line in the line buffer.
void widenfix();

}  // namespace zam
