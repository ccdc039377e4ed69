// A static server for the page's folder on 127.0.0.1, for ./run web and the
// browser tests: node tools/web/serve_web.js <folder> [port]; port 0 picks one.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const { pipeline } = require('stream');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.pcx': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
};

// No answer is taken for another type than the one it says; what can be a
// document (HTML, text) or is asked for as a worker runs only the site's
// own files (no inline script, no other site's; its modules are compiled,
// never evaluated). The policy is left off the rest, where it does
// nothing: the page's bytes are its own measure.
const POLICY = ["default-src 'self'", "script-src 'self' 'wasm-unsafe-eval'", "object-src 'none'", "base-uri 'none'",
  "frame-ancestors 'none'", "form-action 'self'"].join('; ');

const WORKERS = new Set(['worker', 'sharedworker', 'serviceworker']);

function headers(type, asWorker = false) {
  const runs = asWorker || /^text\/(html|plain)/.test(type);
  const policy = runs ? { 'Content-Security-Policy': POLICY } : {};
  return { ...policy, 'X-Content-Type-Options': 'nosniff', 'Content-Type': type };
}

function answer(res, status) {
  res.writeHead(status, headers('text/plain')).end(`${http.STATUS_CODES[status]}\n`);
}

// The request's path as a file name under root, or null when it is malformed.
function requestedName(req) {
  try {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    return name.includes('\0') ? null : name;  // a NUL would make fs throw
  } catch (e) {
    return null;
  }
}

// Opens a regular file of root for reading, or answers why not. The name is
// resolved with its symlinks and must stay inside root; the open does not
// wait (a FIFO put in the file's place meanwhile), and the opened file must
// still be a regular file, so a device or a FIFO is never read. A file with
// another hard link may be one from outside root linked in: refused. A
// client gone meanwhile gets nothing opened, or the file closed again.
function openInside(realRoot, name, res, done) {
  fs.realpath(path.join(realRoot, path.normalize('/' + name)), (err, real) => {
    if (res.destroyed) return undefined;
    if (err) return answer(res, 404);
    if (real !== realRoot && !real.startsWith(realRoot + path.sep)) return answer(res, 403);
    return fs.open(real, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK, (err, fd) => {
      if (err) return answer(res, 404);
      return fs.fstat(fd, (err, about) => {
        const refused = err ? 404 : !about.isFile() || about.nlink > 1 ? 403 : 0;
        if (refused || res.destroyed) {
          fs.close(fd, () => {});
          return res.destroyed ? undefined : answer(res, refused);
        }
        return done(fd, real, about.size);
      });
    });
  });
}

// Serves files of root only, streamed; GET and HEAD.
function serve(root, port, onListening) {
  const realRoot = fs.realpathSync(root);
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') return answer(res, 405);
    let name = requestedName(req);
    if (name === null) return answer(res, 400);
    if (name.endsWith('/')) name += 'index.html';
    openInside(realRoot, name, res, (fd, real, size) => {
      const type = TYPES[path.extname(real)] || 'application/octet-stream';
      res.writeHead(200, { ...headers(type, WORKERS.has(req.headers['sec-fetch-dest'])),
        'Content-Length': size, 'Cache-Control': 'no-cache' });
      if (req.method === 'HEAD' || size === 0) {
        fs.close(fd, () => {});
        res.end();
        return;
      }
      // No more than the size announced, should the file grow meanwhile.
      // The stream owns the descriptor from here: it is closed when the file
      // is sent, when reading fails and when the client goes.
      pipeline(fs.createReadStream(null, { fd, start: 0, end: size - 1 }), res, () => {});
    });
  });
  server.on('error', (e) => {
    console.error(`serve_web: cannot serve on 127.0.0.1:${port}: ${e.message}`);
    process.exit(2);
  });
  server.listen(port, '127.0.0.1', () => onListening(server.address().port));
  return server;
}

// A port as typed: decimal digits only, at most 65535.
function parsePort(text) {
  return /^[0-9]{1,5}$/.test(text) && Number(text) <= 65535 ? Number(text) : null;
}

module.exports = { serve, parsePort };

if (require.main === module) {
  const [root, portText = '8017'] = process.argv.slice(2);
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error('usage: node tools/web/serve_web.js <folder with index.html> [port]');
    process.exit(2);
  }
  const port = parsePort(portText);
  if (port === null) {
    console.error(`serve_web: PORT=${JSON.stringify(portText)} is not a port (a number from 0 to 65535)`);
    process.exit(2);
  }
  serve(root, port, (p) => console.log(`run: the page is at http://127.0.0.1:${p}/ (Ctrl+C ends)`));
}
