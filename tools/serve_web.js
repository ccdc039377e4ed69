// A static server for the page's folder on 127.0.0.1, for ./run web and the
// browser tests: node tools/serve_web.js <folder> [port]; port 0 picks one.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.pcx': 'application/octet-stream',
};

// Serves files of root only: the request's path, resolved, must stay inside.
function serve(root, port, onListening) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    let urlPath;
    try {
      urlPath = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch (e) {
      urlPath = null;
    }
    if (urlPath === null || urlPath.includes('\0')) {  // a NUL would make fs throw, ending the server
      res.writeHead(400).end();
      return;
    }
    const file = path.resolve(root, '.' + (urlPath.endsWith('/') ? urlPath + 'index.html' : urlPath));
    if (req.method !== 'GET' || (file !== root && !file.startsWith(root + path.sep))) {
      res.writeHead(req.method !== 'GET' ? 405 : 403).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': data.length, 'Cache-Control': 'no-cache' });
      res.end(data);
    });
  });
  server.on('error', (e) => {
    console.error(`serve_web: cannot serve on 127.0.0.1:${port}: ${e.message}`);
    process.exit(2);
  });
  server.listen(port, '127.0.0.1', () => onListening(server.address().port));
  return server;
}

module.exports = { serve };

if (require.main === module) {
  const [root, port = '8017'] = process.argv.slice(2);
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error('usage: node tools/serve_web.js <folder with index.html> [port]');
    process.exit(2);
  }
  serve(root, Number(port), (p) => console.log(`run: the page is at http://127.0.0.1:${p}/ (Ctrl+C ends)`));
}
