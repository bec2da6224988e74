#!/usr/bin/env python3
"""Generates random macro programs and expression loops for the differential fuzz target.

usage: genmacro.py OUTDIR [COUNT] [SEED]

Each program is UTF-8 text converted to Shift-JIS, meant to run with `-r -#.mcmddot=46`
(lines starting with "." are command lines). The programs mix what the stores of parsed and
kept forms keep: expression lines run again and again in for and while loops (tight loops of
variables alone, and loops that call, assign system variables or build texts), statement
lines with if/else chains, definitions called by command and inside expressions (recursion,
calls with several arguments, argument modes), definitions made, changed and deleted while
the same lines run again, the non-kanji mode switched between runs of one line, quiet mode
(nw), text lines that the bodies format, and errors inside bodies and loops. Loops are short
so a program runs in a few milliseconds.
"""
import pathlib
import random
import sys

VARS = ["a", "b", "c", "i", "j", "k", "n", "s", "t", "x"]
TEXTS = ['"ab"', '"xyz"', '"日本"', '"a b"', '""', '"12"', '"-3"', '"ｶﾅ"']
BINOPS = ["+", "-", "*", "/", "%", "==", "!=", "<", ">", "<=", ">=", "&&", "||", "&", "|", "^",
          "<<", ">>"]
FUNCS1 = ["strlen", "jstrlen", "upper", "lower", "str", "val", "abs", "chr", "asc"]
SYSVARS = [".width", ".pageno", ".error", ".lineno", ".xpos", ".pagelines"]
TEXTLINES = ["Plain text line of the body.", "日本語の行、句読点。", "word word  word",
             "ｶﾀｶﾅ half-width", "a line with ~%\"x=\" x~ inside"]


class Gen:
    def __init__(self, rnd):
        self.r = rnd
        self.defs = []      # (name, params)
        self.depth = 0

    def var(self):
        return self.r.choice(VARS)

    def atom(self):
        k = self.r.randrange(10)
        if k < 4:
            return self.var()
        if k < 6:
            return str(self.r.choice([0, 1, 2, 3, 7, 10, 100, -1, 65535, 2147483647]))
        if k < 7:
            return self.r.choice(TEXTS)
        if k < 8:
            return self.r.choice(SYSVARS)
        if k < 9 and self.defs and self.depth < 2:
            name, params = self.r.choice(self.defs)
            self.depth += 1
            args = ", ".join(self.expr(1) for _ in range(len(params)))
            self.depth -= 1
            return f"{name}({args})"
        return f"{self.r.choice(FUNCS1)}({self.expr(1)})"

    def expr(self, depth=0):
        if depth > 2 or self.r.random() < 0.35:
            return self.atom()
        k = self.r.randrange(8)
        if k == 0:
            return f"({self.expr(depth + 1)})"
        if k == 1:
            return f"{self.r.choice(['-', '!', '~'])}{self.atom()}"
        if k == 2:
            return f"{self.expr(depth + 1)} ? {self.expr(depth + 1)} : {self.expr(depth + 1)}"
        if k == 3:
            return f"{self.expr(depth + 1)} {self.atom()}"   # text concatenation
        return f"{self.expr(depth + 1)} {self.r.choice(BINOPS)} {self.expr(depth + 1)}"

    def assign(self):
        v = self.var()
        k = self.r.randrange(6)
        if k == 0:
            return f"{v}++"
        if k == 1:
            return f"--{v}"
        if k == 2:
            return f"{v} {self.r.choice(['+=', '-=', '*=', '/=', '%='])} {self.atom()}"
        if k == 3 and self.r.random() < 0.2:
            return f"{self.r.choice(['.width', '.pageno', '.error'])} = {self.atom()}"
        return f"{v} = {self.expr()}"

    def exprline(self):
        return "#" + ", ".join(self.assign() for _ in range(self.r.randint(1, 2)))

    def simple(self):
        """One statement usable as the body of an if or a loop on the same line."""
        k = self.r.randrange(7)
        if k < 3:
            return self.exprline()
        if k == 3:
            return f'?"v " {self.expr()}'
        if k == 4:
            return self.r.choice(["break", "continue", "w40", "f", "nk", "nk-"])
        if k == 5 and self.defs:
            name, params = self.r.choice(self.defs)
            return name + "".join(" " + self.atom() for _ in params)
        return f"if ({self.expr()}) {self.exprline()} else {self.exprline()}"

    def loop(self, lines, indent_depth):
        v = self.var()
        n = self.r.randint(0, 6)
        k = self.r.randrange(4)
        if k == 0:
            lines.append(f".for ({v} = 0; {v} < {n}; {v}++) {self.simple()}")
        elif k == 1:
            lines.append(f".#{v} = 0")
            lines.append(f".while ({v}++ < {n}) {self.simple()}")
        elif k == 2:
            # A tight loop: condition, step and body over user variables alone.
            w = self.r.choice([x for x in VARS if x != v])
            lines.append(f".for ({v} = 0; {v} < {n * 10}; {v}++) #{w} = {w} * 3 % 97 + {v}")
        else:
            lines.append(f".for ({v} = {n}; {v} > 0; {v}--) {{")
            self.block(lines, indent_depth + 1)
            lines.append(".}")

    def block(self, lines, depth):
        for _ in range(self.r.randint(1, 4)):
            self.line(lines, depth)

    def define(self, lines, depth):
        name = self.r.choice(["f", "g", "h", "rec", "p"])
        params = self.r.sample(["u", "v", "w"], self.r.randint(0, 2))
        mode = self.r.choice(["", "", "& ", "# ", ": "])
        plist = f"({mode}{' '.join(params)})" if params or mode else ""
        lines.append(f".##{name}{plist} {{")
        if name == "rec" and params:
            p = params[0]
            lines.append(f".if ({p} <= 0) return 0")
            lines.append(f".return 1 + rec({p} - 1{', 0' * (len(params) - 1)})")
        else:
            self.defs.append((name, params))
            self.block(lines, depth + 1)
            if self.r.random() < 0.6:
                lines.append(f".return {self.expr()}")
        lines.append(".}")
        self.defs = [d for d in self.defs if d[0] != name] + [(name, params)]
        if name == "rec" and params:
            self.defs.append((name, params))

    def line(self, lines, depth):
        k = self.r.randrange(12)
        if depth > 2:
            k = self.r.choice([0, 1, 5])
        if k in (0, 1):
            lines.append("." + self.exprline())
        elif k == 2:
            self.loop(lines, depth)
        elif k == 3:
            lines.append(f".if ({self.expr()}) {{")
            self.block(lines, depth + 1)
            if self.r.random() < 0.5:
                lines.append(".} else {")
                self.block(lines, depth + 1)
            lines.append(".}")
        elif k == 4 and depth == 0:
            self.define(lines, depth)
        elif k == 5:
            lines.append(f'.?"r " {self.expr()}')
        elif k == 6:
            lines.append(self.r.choice(TEXTLINES))
        elif k == 7 and self.defs:
            name, params = self.r.choice(self.defs)
            if self.r.random() < 0.5:
                lines.append(f".#{self.var()} = {name}({', '.join(self.atom() for _ in params)})")
            else:
                lines.append(f".{name}" + "".join(" " + self.atom() for _ in params))
        elif k == 8 and self.defs and self.r.random() < 0.3:
            name, _ = self.defs.pop(self.r.randrange(len(self.defs)))
            lines.append(f".##{name}")   # deleted while lines that call it are kept
        elif k == 9:
            lines.append("." + self.r.choice(["nk", "nk-", "nw", "nw-", "w30", "f", "f-"]))
        elif k == 10:
            lines.append(f".if ({self.expr()}) {self.simple()} else {self.simple()}")
        else:
            lines.append(f".{self.simple()}")

    def program(self):
        lines = []
        for _ in range(self.r.randint(3, 14)):
            self.line(lines, 0)
        # Run the same lines again: the second pass meets what the first one kept.
        if self.r.random() < 0.5:
            body = [ln for ln in lines if ln.startswith(".") and "{" not in ln and
                    not ln.startswith(".}") and not ln.startswith(".##")]
            if body:
                lines.append(".for (q = 0; q < 3; q++) {")
                lines.extend(self.r.sample(body, min(len(body), 4)))
                lines.append(".}")
        return "\n".join(lines) + "\n"


def write(out, count, seed):
    out.mkdir(parents=True, exist_ok=True)
    rnd = random.Random(seed)
    for n in range(count):
        text = Gen(rnd).program()
        (out / f"gen-{seed}-{n:04d}").write_bytes(text.encode("cp932", errors="replace"))


def main():
    out = pathlib.Path(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    write(out, count, seed)


if __name__ == "__main__":
    main()
