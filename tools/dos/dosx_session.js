// A DOSBox-X run of a tools/dos/run_dos.sh configuration that a test steers,
// one command a line on stdin, one answer a line on stdout:
//   shot <file>    the newest 640 x 480 frame as RGB bytes: "ok <frame number>", or "none"
//   move <dx> <dy> relative mouse motion (DOSBox-X's driver calls the event routine from IRQ 12)
//   key <code>     a key pressed and released (GLFW key numbering)
//   waitfor <text> "ok" once the console shows text, "timeout" after 30 seconds
//   console        the console so far, as a JSON string
//   end            "ok" once the run has ended and its files are back, "timeout" after 60 seconds; then exits
"use strict";
const fs = require("fs");
const readline = require("readline");
const dosx = require("./dosx.js");

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

(async () => {
  const run = dosx.prepare(fs.readFileSync(process.argv[2], "latin1"));
  const session = await dosx.start(run);
  let frame = null, frames = 0, width = 0, height = 0;
  session.ci.events().onFrameSize((w, h) => {
    width = w, height = h;
  });
  session.ci.events().onFrame((rgb, rgba) => {
    if (width !== 640 || height !== 480) return;
    frame = rgb ? Buffer.from(rgb) : Buffer.from(rgba.filter((_, i) => i % 4 !== 3));
    ++frames;
  });
  const answer = (text) => process.stdout.write(text + "\n");
  for await (const line of readline.createInterface({ input: process.stdin })) {
    const [command, ...rest] = line.split(" ");
    if (command === "shot") {
      if (frame === null) answer("none");
      else fs.writeFileSync(rest[0], frame), answer("ok " + frames);
    } else if (command === "move") {
      session.ci.sendMouseRelativeMotion(Number(rest[0]), Number(rest[1]));
      answer("ok");
    } else if (command === "key") {
      // held for a moment: a press and release at once may both be lost
      session.ci.sendKeyEvent(Number(rest[0]), true);
      await sleep(40);
      session.ci.sendKeyEvent(Number(rest[0]), false);
      await sleep(40);
      answer("ok");
    } else if (command === "waitfor") {
      answer((await dosx.waitFor(session, rest.join(" "), 30)) ? "ok" : "timeout");
    } else if (command === "console") {
      answer(JSON.stringify(session.console));
    } else if (command === "end") {
      const ended = await dosx.waitFor(session, dosx.EndMark, 60);
      await dosx.finish(run, session);
      answer(ended ? "ok" : "timeout");
      process.exit(0);
    } else {
      answer("unknown command " + command);
    }
  }
  process.exit(1);  // the test went away
})();
