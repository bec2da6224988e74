// The one reset of the whole program state: every subsystem's state struct back to its
// member defaults. A subsystem that adds state adds its line here.
#include "builtins/builtin.h"
#include "builtins/handles.h"
#include "builtins/io.h"
#include "builtins/time.h"
#include "command/executor.h"
#include "command/reply.h"
#include "core/diag.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "driver/driver.h"
#include "driver/edges.h"
#include "driver/outfile.h"
#include "expr/args.h"
#include "expr/call.h"
#include "expr/compiled.h"
#include "expr/parser.h"
#include "expr/sysvars.h"
#include "expr/value.h"
#include "expr/vars.h"
#include "format/deco.h"
#include "format/fold.h"
#include "format/formatloop.h"
#include "format/line.h"
#include "format/modestack.h"
#include "format/replace.h"
#include "format/rules.h"
#include "input/charmodel.h"
#include "input/reader.h"
#include "input/sjis.h"
#include "macro/macro.h"
#include "macro/statements.h"
#include "output/codelists.h"
#include "output/justify.h"
#include "output/pagestate.h"
#include "output/writer.h"

namespace zam {

void resetstate() {
    settings = Settings{};
    settingschanged();
    syncchars();
    drv = RunState{};
    diag = DiagState{};
    in = InputState{};
    resetzentables();   // hz changes the half/full-width tables
    val = ValueState{};
    vars = VarState{};
    parse = ParseState{};
    compiled = CompiledState{};
    clearcompiled();
    clearstatementitems();
    calls = CallState{};
    page = PageState{};
    codes = CodeLists{};
    deco = DecoState{};
    cbuf = CodeBuf{};
    writer = WriterState{};
    align = AlignState{};
    line = LineState{};
    fold = FoldState{};
    modestack = ModeStack{};
    rpl = RuleState{};
    match = MatchState{};
    decohistory.clear();
    resetloop();
    exec = ExecState{};
    replystate = ReplyState{};
    builtin = BuiltinState{};
    randstate = RandState{};
    linereader = LineReader{};
    handles = HandleState{};
    times = TimeState{};
    argstate = ArgState{};
    macro = MacroState{};
    resetoutfiles();
    resetedges();
}

}  // namespace zam
