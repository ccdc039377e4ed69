// Runs a configuration of tools/dos/run_dos.sh in DOSBox-X to its end:
// node tools/dos/run_dosx.js <conf>. Exit status 1 when it does not end within
// DOSX_TIMEOUT seconds (default 300).
"use strict";
const fs = require("fs");
const dosx = require("./dosx.js");

(async () => {
  const run = dosx.prepare(fs.readFileSync(process.argv[2], "latin1"));
  const session = await dosx.start(run);
  const ended = await dosx.waitFor(session, dosx.EndMark, Number(process.env.DOSX_TIMEOUT || 300));
  await dosx.finish(run, session);
  process.exit(ended ? 0 : 1);
})();
