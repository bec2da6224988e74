#!/usr/bin/env bash
# tools/diffrun.sh OLD-ZAM NEW-ZAM
#
# Runs two zam binaries over the benchmark corpora under many option sets and compares
# what each writes to stdout and stderr and its exit status. Meant for changes that must
# not alter behaviour (speed work): build the old binary from the commit before the
# change and give both here. Prints every difference; exits 1 on any, 0 when all match.
# CORPUS names the corpus folder (default .corpus); BYTES how much of each file is used.
set -uo pipefail
[ $# -eq 2 ] || { echo "usage: $0 OLD-ZAM NEW-ZAM" >&2; exit 2; }
OLD=$(realpath "$1")
NEW=$(realpath "$2")
cd "$(dirname "$0")/.."
CORPUS=$(realpath "${CORPUS:-.corpus}")
BYTES=${BYTES:-300000}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Inputs: the start of each corpus, and text-mode variants made from the Shift-JIS and
# English ones (CR LF line ends, a ^Z part way with text after it, a CR at a buffer edge).
for f in en.txt ja.sjis ja.utf8 eu.utf8; do
    [ -f "$CORPUS/$f" ] || { echo "missing $CORPUS/$f" >&2; exit 2; }
    head -c "$BYTES" "$CORPUS/$f" > "$WORK/$f"
done
for f in en.txt ja.sjis; do
    sed 's/$/\r/' "$WORK/$f" > "$WORK/crlf-$f"
    { head -c 100000 "$WORK/crlf-$f"; printf '\032'; head -c 5000 "$WORK/$f"; } > "$WORK/ctrlz-$f"
    # Lone CRs, CRs doubled before LF and a CR as the 65536th byte.
    { head -c 65535 "$WORK/$f"; printf '\r'; printf '\n\r\r\nx\ry\r'; tail -c 20000 "$WORK/$f"; printf '\r'; } \
        > "$WORK/cr-$f"
done
# UTF-8 inputs: CR LF line ends; bytes that are not UTF-8 (a character cut where the
# pieces meet, lone continuation bytes, an overlong form, a surrogate, 0xFF); an ASCII run
# up to the end of the first 64 KB read with a character split across it; and more
# characters outside Shift-JIS than the user-defined area holds.
sed 's/$/\r/' "$WORK/ja.utf8" > "$WORK/crlf-ja.utf8"
{ head -c 65535 "$WORK/ja.utf8"; printf '\xff\xc0\xaf\xed\xa0\x80\x80 \xe3\x81\n'; tail -c 20001 "$WORK/ja.utf8"; } \
    > "$WORK/bad-ja.utf8"
{ head -c 65534 "$WORK/en.txt"; printf '日本\r\n'; head -c 30000 "$WORK/ja.utf8"; } > "$WORK/edge-ja.utf8"
python3 -c '
import sys
cps = list(range(0x1F300, 0x1F300 + 1000)) + list(range(0x20000, 0x20000 + 1000))
sys.stdout.buffer.write("".join(chr(c) + ("\n" if k % 30 == 29 else " ") for k, c in enumerate(cps)).encode())
' > "$WORK/many.utf8"
printf 'ab\r' > "$WORK/tailcr.txt"
printf '\032rest\r\n' > "$WORK/onlyz.txt"
printf 'line\r\n\r\n\032' > "$WORK/endz.txt"
# Embedded command lines every few lines of text, each changing a setting the running-text
# path depends on (width, fill, kanji mode, line-breaking rules, spacing, alignment, byte
# limit); -e reads them.
for f in en.txt ja.sjis; do
    awk 'BEGIN { n = split(".w30|.w72|.f|.nk|.nk|.kx|.kx|.ko|.sj|.sj|.as|.as|.aj|.aj|.wl50|.wl0|.ai|.ai|.h4|.ip2|.ii|.cz|.cz|.ch|.ch|.w7|.w60", c, "|") }
         { print } NR % 23 == 0 { print c[(NR / 23) % n + 1] }' "$WORK/$f" > "$WORK/emb-$f"
done

SJIS_INPUTS="en.txt ja.sjis emb-en.txt emb-ja.sjis crlf-en.txt crlf-ja.sjis ctrlz-en.txt ctrlz-ja.sjis cr-en.txt cr-ja.sjis tailcr.txt onlyz.txt endz.txt"
UTF8_INPUTS="ja.utf8 eu.utf8 en.txt crlf-en.txt ctrlz-en.txt cr-en.txt crlf-ja.utf8 bad-ja.utf8
             edge-ja.utf8 many.utf8"

# One option set a line; words split on blanks, and _ in a word stands for a blank. Option
# sets without -u are given in Shift-JIS. Rules use words frequent in the corpora.
SJIS_OPTS=(
    ""
    "-w72 -f"
    "-w40 -f -aj"
    "-w30 -f -ai -as"
    "-b"
    "-pg -pl20 -ph//H//"
    "-e -w60 -f"
    "-w72 -f -r/the/THE/ -r/and/&/ -r/ing/ING/"
    "-w50 -f -r/Debian/DEBIAN/ -r/package/pkg/"
    "-w72"
    "-w7 -f"
    "-w20 -f -ko"
    "-w60 -f -nk"
    "-w40 -f -kx -kh"
    "-w40 -f -kz -kc"
    "-w60 -f -wl50"
    "-w60 -f -pj"
    "-w60 -f -ip4 -h3"
    "-w60 -f -sz -q"
    "-w60 -f -cz"
    "-w60 -f -ch -s8"
    "-w72 -f -as"
    "-w72 -f -ss -sj"
    "-w60 -f -al -il -ii"
    "-w60 -f -pg -pw2 -pl30"
    "-w60 -f -r/_the/THE/ -r/a_/A_/"
    "-w60 -f -r/の/ノ/ -r/。/．/ -r/「/『/"
    "-e -w50 -f -kh"
)
UTF8_OPTS=(
    "-u"
    "-u -w72 -f"
    "-u -w40 -f -aj"
    "-u -w30 -f -ai -as"
    "-u -b"
    "-u -pg -pl20 -ph//H//"
    "-u -e -w60 -f"
    "-u -w72 -f -r/the/THE/ -r/です/でした/"
    "-u -w40 -f -wl60"
    "-u -ua -w40 -f"
)

diffs=0
runs=0
# compare OPTS FILE: one run of each binary, from the work folder so names match.
compare() {
    local opts=$1 file=$2
    case $opts in -u*) ;; *) opts=$(printf '%s' "$opts" | iconv -f UTF-8 -t CP932) ;; esac
    local words=()
    read -ra words <<< "$opts"
    words=("${words[@]//_/ }")
    (cd "$WORK" && "$OLD" -/ "${words[@]}" "$file" > old.out 2> old.err < /dev/null); local so=$?
    (cd "$WORK" && "$NEW" -/ "${words[@]}" "$file" > new.out 2> new.err < /dev/null); local sn=$?
    runs=$((runs + 1))
    local bad=""
    cmp -s "$WORK/old.out" "$WORK/new.out" || bad+=" stdout"
    cmp -s "$WORK/old.err" "$WORK/new.err" || bad+=" stderr"
    [ "$so" = "$sn" ] || bad+=" status($so/$sn)"
    if [ -n "$bad" ]; then
        diffs=$((diffs + 1))
        echo "DIFF [zam -/ $opts $file]:$bad"
        for s in out err; do
            cmp -s "$WORK/old.$s" "$WORK/new.$s" ||
                diff <(od -An -c "$WORK/old.$s") <(od -An -c "$WORK/new.$s") | head -10
        done
    fi
}

for opts in "${SJIS_OPTS[@]}"; do
    for f in $SJIS_INPUTS; do compare "$opts" "$f"; done
done
for opts in "${UTF8_OPTS[@]}"; do
    for f in $UTF8_INPUTS; do compare "$opts" "$f"; done
done
# Standard input as well as a named file.
for opts in "" "-w72 -f"; do
    for f in crlf-ja.sjis ctrlz-en.txt; do
        # shellcheck disable=SC2086
        (cd "$WORK" && "$OLD" -/ $opts < "$f" > old.out 2> old.err); so=$?
        # shellcheck disable=SC2086
        (cd "$WORK" && "$NEW" -/ $opts < "$f" > new.out 2> new.err); sn=$?
        runs=$((runs + 1))
        if ! cmp -s "$WORK/old.out" "$WORK/new.out" || ! cmp -s "$WORK/old.err" "$WORK/new.err" ||
           [ "$so" != "$sn" ]; then
            diffs=$((diffs + 1))
            echo "DIFF [zam -/ $opts < $f]"
        fi
    done
done

echo "$runs runs, $diffs with differences"
[ "$diffs" -eq 0 ]
