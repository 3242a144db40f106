// The shipped page in Debian's Chromium, as the Windows host shows it: App/index.html of a
// fresh program folder loaded from file:///, with the switch the program asks its host for, and
// $call defined before the page's scripts as a synchronous function answered by the program's
// own dispatcher (vantrell-call --lines, behind a loopback HTTP server, so that a synchronous
// request from the page can wait for it). The page's own navigations pass the program's
// navigation filter; a dropped file goes where that filter sends it, and the script the program
// would run in the page for it runs there.
//
// The page scripts of the WebKit tests (tests/webkit/*.js, after prelude.js) run here as they
// are: they report facts as "REPORT NAME VALUE" lines on the console, which this collects.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const readline = require('readline');
const { spawn, execFileSync } = require('child_process');
const { chromium } = require('playwright-core');

const testsDir = path.resolve(__dirname, '..');
const chromiumPath = process.env.VANTRELL_CHROMIUM || '/usr/bin/chromium';

// A fresh install of the staged program STAGE in a new folder: no store, no browser data.
function freshProgram(stage, work) {
  const dir = path.join(work, 'prog');
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(work, { recursive: true });
  fs.cpSync(stage, dir, { recursive: true });
  for (const gone of ['Bin', 'Cef3-Library/Data', 'Cef3-Library/Cache']) fs.rmSync(path.join(dir, gone), { recursive: true, force: true });
  // A tool that notes each start, as the WebKit tests' count.sh does.
  fs.mkdirSync(path.join(work, 'tools'), { recursive: true });
  fs.writeFileSync(path.join(work, 'tools', 'count.sh'), `#!/bin/sh\necho "$1" >> "${path.join(work, 'started.log')}"\n`, { mode: 0o755 });
  return dir;
}

// Runs one request through the program folder's dispatcher and returns the reply (the store is
// made from the template on the way).
function callOnce(dir, request) {
  return execFileSync(path.join(dir, 'vantrell-call'), ['--dir', dir, request], { encoding: 'utf8' }).trim();
}

// The dispatcher of program folder DIR, one line in, one line out.
function startDispatcher(dir, env) {
  const child = spawn(path.join(dir, 'vantrell-call'), ['--dir', dir, '--lines'],
                      { stdio: ['pipe', 'pipe', 'inherit'], env: { ...process.env, ...env } });
  const waiting = [];
  readline.createInterface({ input: child.stdout }).on('line', (line) => {
    const next = waiting.shift();
    if (next) next(line);
  });
  return {
    ask(line) {
      return new Promise((resolve) => {
        waiting.push(resolve);
        child.stdin.write(line.replace(/[\r\n]/g, ' ') + '\n');
      });
    },
    stop() { child.stdin.end(); return new Promise((resolve) => child.on('exit', resolve)); },
  };
}

// The loopback server the page's $call reaches: POST /call with the request text.
function startServer(dispatcher) {
  const server = http.createServer((req, res) => {
    let body = '';
    req.setEncoding('utf8');
    req.on('data', (d) => { body += d; });
    req.on('end', async () => {
      const reply = req.url === '/call' ? await dispatcher.ask(body) : '';
      // The page is a file:// document: its origin is "null".
      res.writeHead(req.url === '/call' ? 200 : 404, { 'Content-Type': 'text/plain; charset=utf-8', 'Access-Control-Allow-Origin': '*' });
      res.end(reply);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// $call as the page gets it from the Windows host: synchronous, before the page's scripts.
function callScript(port) {
  return `window.$call = function (text) {
    var x = new XMLHttpRequest();
    x.open('POST', 'http://127.0.0.1:${port}/call', false);
    x.send(String(text));
    return x.responseText;
  };`;
}

// Opens the page of program folder DIR at WIDTH x HEIGHT; ENV joins the program's environment.
// Returns the page, the console's report lines and helpers; close() ends everything it started.
async function openPage(dir, { width = 760, height = 480, headless = true, env = {} } = {}) {
  const dispatcher = startDispatcher(dir, env);
  const server = await startServer(dispatcher);
  const userData = fs.mkdtempSync(path.join(os.tmpdir(), 'vantrell-chromium-'));
  const browser = await chromium.launchPersistentContext(userData, {
    executablePath: chromiumPath,
    headless,
    viewport: { width, height },
    // The switch the program appends to its host's command line.
    args: ['--disable-web-security', '--no-sandbox', '--no-first-run', '--disable-gpu'],
  });
  const page = browser.pages()[0] || await browser.newPage();
  const lines = [];
  const errors = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => errors.push(String(e)));
  const port = server.address().port;
  await page.addInitScript(callScript(port));
  // Navigations the page starts pass the program's filter, as a host asks operation 3; one it
  // cancels is dropped the way Chromium drops an aborted navigation, leaving the page as it is.
  await page.route((u) => /^https?:$/.test(u.protocol) && u.host !== `127.0.0.1:${port}`, async (route) => {
    const request = route.request();
    if (request.isNavigationRequest() && request.frame() === page.mainFrame()) {
      const [verdict] = (await dispatcher.ask('navigate ' + request.url())).split('\t');
      if (verdict === '1') return route.abort('aborted');
    }
    return route.continue();
  });
  const address = 'file://' + path.join(dir, 'App', 'index.html').split(path.sep).map(encodeURIComponent).join('/');
  const loaded = Date.now();
  await page.goto(address);
  return {
    page, lines, errors, address, loadedAt: loaded,
    // The first value reported as NAME, or undefined.
    report(name) {
      const prefix = 'REPORT ' + name;
      const line = lines.find((l) => l === prefix || l.startsWith(prefix + ' '));
      return line === undefined ? undefined : line.slice(prefix.length + 1);
    },
    // Waits until NAME has been reported (30 s at most); returns its value.
    async waitReport(name, seconds = 30) {
      for (let i = 0; i < seconds * 20; ++i) {
        const v = this.report(name);
        if (v !== undefined) return v;
        await new Promise((r) => setTimeout(r, 50));
      }
      throw new Error('no report ' + name + '; page errors: ' + errors.join(' | '));
    },
    // Runs a WebKit test's page script (after prelude.js) in the page.
    async runScript(file) {
      const source = fs.readFileSync(path.join(testsDir, 'webkit', 'prelude.js'), 'utf8') + '\n' + fs.readFileSync(file, 'utf8');
      await page.evaluate(source);
    },
    // A file dropped on the window: the program's navigation filter sees its address; what it
    // would run in the page for it runs there.
    async drop(file) {
      const url = 'file://' + file.split('/').map(encodeURIComponent).join('/');
      const [verdict, ...scripts] = (await dispatcher.ask('navigate ' + url)).split('\t');
      for (const script of scripts) await page.evaluate(script);
      return { cancelled: verdict === '1', scripts };
    },
    async close() {
      await browser.close();
      server.close();
      await dispatcher.stop();
      fs.rmSync(userData, { recursive: true, force: true });
    },
  };
}

module.exports = { freshProgram, callOnce, openPage };
