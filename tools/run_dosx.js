// Runs a DOSBox configuration of tools/run_dos.sh in DOSBox-X (npm
// `emulators`, WebAssembly, headless): node tools/run_dosx.js <conf>.
// Each `mount <drive> "<folder>"` of the autoexec carries that folder's
// files in; the files of the last mounted folder come back out when DOSBox-X
// ends. Its build may crash when DOS closes a redirected file, so a line
// `<command> > E:\<NAME>` runs the command unredirected and <NAME> gets its
// part of the console mirror. Exit status 1 when DOSBox-X does not end.
"use strict";
const fs = require("fs");
const path = require("path");

const root = path.join(__dirname, "..");
const packageDir = path.join(root, "tests", "node_modules", "emulators");
if (!fs.existsSync(packageDir)) {
  console.error("run_dosx: the npm package emulators is not installed (./run build installs it)");
  process.exit(77);
}
require(packageDir);
const emulators = global.emulators;
emulators.pathPrefix = path.join(packageDir, "dist") + "/";

const seconds = Number(process.env.DOSX_TIMEOUT || 300);
const conf = fs.readFileSync(process.argv[2], "latin1");

const files = [];
let output = "";  // the host folder that gets the files back
function carry(folder, drive) {
  for (const entry of fs.readdirSync(folder, { withFileTypes: true, recursive: true })) {
    if (!entry.isFile()) continue;
    const full = path.join(entry.parentPath || entry.path, entry.name);
    files.push({ path: drive + "/" + path.relative(folder, full), contents: new Uint8Array(fs.readFileSync(full)) });
  }
}

const mirrored = [];  // names that get a part of the console
const lines = [];
let inAutoexec = false;
for (const line of conf.split("\n")) {
  if (/^\[/.test(line)) inAutoexec = line.trim() === "[autoexec]";
  if (!inAutoexec) {
    lines.push(line);
    continue;
  }
  const mount = /^mount ([a-z]) "(.*)"$/i.exec(line);
  const redirected = /^(.*\S)\s*>\s*E:\\(\S+)$/i.exec(line);
  if (line.trim() === "[autoexec]") lines.push(line, "@echo off");
  else if (mount) {
    const drive = mount[1].toUpperCase();
    carry(mount[2], drive);
    output = { drive, folder: mount[2] };
    lines.push("mount " + drive + " " + drive);
  } else if (redirected) {
    mirrored.push(redirected[2].toUpperCase());
    lines.push("echo ::" + redirected[2].toUpperCase(), redirected[1], "echo ::");
  } else if (line.trim() === "exit") lines.push("echo ::END");  // ended from here, once the files are back
  else lines.push(line);
}

function writeMirrored(console) {
  const text = console.replace(/\x1b\[[0-9;]*m/g, "");
  for (const name of mirrored) {
    const start = text.indexOf("::" + name + "\r\n");
    if (start < 0) continue;
    const from = start + name.length + 4;
    const end = text.indexOf("::\r\n", from);
    fs.writeFileSync(path.join(output.folder, name), text.slice(from, end < 0 ? text.length : end), "latin1");
  }
}

async function copyBack(ci, tree) {
  const drive = (tree.nodes || []).find((n) => n.name === output.drive);
  if (!drive) return;
  for (const node of drive.nodes || []) {
    if (node.nodes !== null) continue;
    const bytes = await ci.fsReadFile(output.drive + "/" + node.name);
    fs.writeFileSync(path.join(output.folder, node.name), bytes);
  }
}

(async () => {
  const ci = await emulators.dosboxXNode([...files, { dosboxConf: lines.join("\n"), jsdosConf: { version: "8" } }]);
  let console = "";
  ci.events().onStdout((message) => { console += message; });
  const ended = new Promise((resolve) => {
    const poll = setInterval(() => {
      if (console.includes("::END\r\n")) clearInterval(poll), resolve(true);
    }, 50);
    setTimeout(() => { clearInterval(poll); resolve(false); }, seconds * 1000);
  });
  const done = await ended;
  writeMirrored(console);
  if (output) await copyBack(ci, await ci.fsTree());
  process.exit(done ? 0 : 1);
})();
