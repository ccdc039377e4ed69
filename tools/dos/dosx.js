// DOSBox-X (npm `emulators`, WebAssembly) for tools/dos/run_dos.sh's
// configurations, headless in node. Each `mount <drive> "<folder>"` of the
// autoexec carries that folder's files in; the files of the last mounted
// folder go back out at the end. Its build may crash when DOS closes a
// redirected file, so a line `<command> > E:\<NAME>` runs the command
// unredirected and <NAME> gets its part of the console mirror. The
// autoexec's `exit` becomes a mark on the console: the run is over when it
// shows, and the caller ends DOSBox-X once the files are back.
"use strict";
const fs = require("fs");
const path = require("path");

const packageDir = path.join(__dirname, "..", "..", "tests", "node_modules", "emulators");

function load() {
  if (!fs.existsSync(packageDir)) {
    console.error("dosx: the npm package emulators is not installed (./run build installs it)");
    process.exit(77);
  }
  require(packageDir);
  global.emulators.pathPrefix = path.join(packageDir, "dist") + "/";
  return global.emulators;
}

const EndMark = "::END\r\n";

// The configuration rewritten for DOSBox-X, with the files it carries in.
function prepare(conf) {
  const run = { files: [], lines: [], mirrored: [], output: null };
  let inAutoexec = false;
  for (const line of conf.split("\n")) {
    if (/^\[/.test(line)) inAutoexec = line.trim() === "[autoexec]";
    const mount = inAutoexec && /^mount ([a-z]) "(.*)"$/i.exec(line);
    const redirected = inAutoexec && /^(.*\S)\s*>\s*E:\\(\S+)$/i.exec(line);
    if (line.trim() === "[autoexec]") {
      run.lines.push(line, "@echo off");
    } else if (mount) {
      const drive = mount[1].toUpperCase();
      carry(run.files, mount[2], drive);
      run.output = { drive, folder: mount[2] };
      run.lines.push("mount " + drive + " " + drive);
    } else if (redirected) {
      const name = redirected[2].toUpperCase();
      run.mirrored.push(name);
      run.lines.push("echo ::" + name, redirected[1], "echo ::");
    } else if (inAutoexec && line.trim() === "exit") {
      run.lines.push("echo " + EndMark.trim());
    } else {
      run.lines.push(line);
    }
  }
  return run;
}

function carry(files, folder, drive) {
  for (const entry of fs.readdirSync(folder, { withFileTypes: true, recursive: true })) {
    if (!entry.isFile()) continue;
    const full = path.join(entry.parentPath || entry.path, entry.name);
    files.push({ path: drive + "/" + path.relative(folder, full), contents: new Uint8Array(fs.readFileSync(full)) });
  }
}

// Starts DOSBox-X; console collects the console mirror, without colours.
async function start(run) {
  const ci = await load().dosboxXNode([...run.files, { dosboxConf: run.lines.join("\n"), jsdosConf: { version: "8" } }]);
  const session = { ci, console: "" };
  ci.events().onStdout((message) => {
    session.console += message.replace(/\x1b\[[0-9;]*m/g, "");
  });
  return session;
}

// Resolves true when the console shows text, false after seconds.
function waitFor(session, text, seconds) {
  return new Promise((resolve) => {
    const started = Date.now();
    const poll = setInterval(() => {
      const seen = session.console.includes(text);
      if (seen || Date.now() - started > seconds * 1000) clearInterval(poll), resolve(seen);
    }, 20);
  });
}

// The console parts and the last mounted folder's files, back on the host.
async function finish(run, session) {
  const text = session.console;
  for (const name of run.mirrored) {
    const start = text.indexOf("::" + name + "\r\n");
    if (start < 0) continue;
    const from = start + name.length + 4;
    const end = text.indexOf("::\r\n", from);
    fs.writeFileSync(path.join(run.output.folder, name), text.slice(from, end < 0 ? text.length : end), "latin1");
  }
  if (!run.output) return;
  const tree = await session.ci.fsTree();
  const drive = (tree.nodes || []).find((n) => n.name === run.output.drive);
  for (const node of (drive && drive.nodes) || []) {
    if (node.nodes !== null) continue;
    fs.writeFileSync(path.join(run.output.folder, node.name), await session.ci.fsReadFile(run.output.drive + "/" + node.name));
  }
}

module.exports = { prepare, start, waitFor, finish, EndMark };
