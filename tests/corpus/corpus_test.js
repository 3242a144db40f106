// The same page calls give the same answers and the same store on linux and on Windows.
//
//   node corpus_test.js WORK LINUX_REPLAY                   the linux leg: the corpus on linux
//   node corpus_test.js WORK LINUX_REPLAY WINDOWS_REPLAY... the Windows leg: on both, compared
//
// The corpus: the request stream of a real session in the shipped page (page_session.txt,
// made by record.sh), requests carrying every code page 936 character whose trail byte is "\"
// or "|" and characters at the code page's edges (in names, routes, params, category names and
// Network bodies), and the hostile texts of the page's bad-input test. Each side runs it with
// corpus_replay in a fresh program folder. Every answer must be a reply envelope whose lists
// and JSON bodies are objects; on the Windows leg, each answer decoded from its envelope and
// the final rows of Bin/Data.db must equal linux's. Requests holding a text that code page 936
// cannot hold (escapes resolved, so a lone surrogate counts) are left out there, and of the
// linux run compared with it, and counted.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const [work, linuxReplay, ...windowsReplay] = process.argv.slice(2);
let failures = 0;
function fail(text) {
  console.log('FAIL ' + text);
  failures++;
}

// --- the corpus ---

function request(className, fnName, param) {
  const r = { className, fnName };
  if (param !== undefined) r.param = typeof param === 'string' ? param : JSON.stringify(param);
  return JSON.stringify(r);
}

function session() {
  const file = path.join(__dirname, 'page_session.txt');
  return fs.readFileSync(file, 'utf8').split('\n').filter((line) => line.length);
}

// Characters of code page 936 as the WHATWG GBK decoder reads them; a byte pair it does not
// know is left out.
function gbk(bytes) {
  const text = new TextDecoder('gbk').decode(Uint8Array.from(bytes));
  return [...text].length === 1 && text !== '\ufffd' ? text : '';
}

// Every character code page 936 holds: ASCII, the euro sign and each known byte pair.
function codePage936() {
  const held = new Set();
  for (let c = 0; c < 0x80; c++) held.add(String.fromCharCode(c));
  held.add(gbk([0x80]));
  for (let lead = 0x81; lead <= 0xfe; lead++)
    for (let trail = 0x40; trail <= 0xfe; trail++) if (trail !== 0x7f) held.add(gbk([lead, trail]));
  held.delete('');
  return held;
}

// The request's text and every key and string inside it, escapes resolved, JSON texts in
// strings (the param) opened too.
function textsOf(request) {
  const out = [request];
  function walk(value) {
    if (typeof value === 'string') {
      out.push(value);
      if (/^[[{]/.test(value)) try { walk(JSON.parse(value)); } catch (e) { /* text, not JSON */ }
    } else if (value && typeof value === 'object') {
      Object.keys(value).forEach((k) => { out.push(k); walk(value[k]); });
    }
  }
  try { walk(JSON.parse(request)); } catch (e) { /* a hostile text */ }
  return out;
}

function doubleByteTexts() {
  const trail5c = [], trail7c = [];
  for (let lead = 0x81; lead <= 0xfe; lead++) {
    trail5c.push(gbk([lead, 0x5c]));
    trail7c.push(gbk([lead, 0x7c]));
  }
  // The first and last double-byte characters, the first of GB2312's rows and its last, the
  // ideographic space and the euro sign (0x80).
  const edges = [[0x81, 0x40], [0x81, 0xfe], [0xa1, 0xa1], [0xb0, 0xa1], [0xd7, 0xf9], [0xf7, 0xfe], [0xfe, 0x4f],
                 [0xfe, 0xa0], [0x80]].map(gbk);
  const groups = [];
  for (const list of [trail5c.filter(Boolean), trail7c.filter(Boolean)])
    for (let i = 0; i < list.length; i += 12) groups.push(list.slice(i, i + 12).join(''));
  groups.push(edges.filter(Boolean).join(' '));
  // Outside code page 936: Korean, a snowman, a character outside the BMP.
  groups.push('한국어 ☃ 😀');
  return groups;
}

function doubleByteRequests() {
  const out = [];
  const groups = doubleByteTexts();  // the last group lies outside code page 936
  groups.forEach((t, n) => {
    const menu = t + '|' + n;
    const item = { name: t, webpage: '0', route: 'C:\\' + t + '\\', exec: t + '.exe', param: '"' + t + '" \\' + t,
                   className: menu, icon: String(n + 1) };
    out.push(request('DB', 'addMenu', { ID: String(n + 10), className: menu }));
    out.push(request('DB', 'addItem', item));
    out.push(request('DB', 'getMenuList'));
    out.push(request('DB', 'getItemList'));
    out.push(request('DB', 'modifyItem', { oldName: t, name: t + '\\', route: t + '/', exec: t, param: t + '|' }));
    out.push(request('DB', 'modifyItemMenu', { name: t + '\\', className: '通用工具' }));
    out.push(request('DB', 'renameMenu', { className: menu, newName: menu + '\\' }));
    out.push(request('DB', 'addExecNum', { name: t + '\\' }));
    out.push(request('Runtime', 'runItem', { route: 'C:\\' + t + '\\', exec: t + '.exe', param: t, webpage: '0' }));
    out.push(request('Runtime', 'findFile', { name: t + '\\' }));
    out.push(request('Network', 'request', { url: 'http://127.0.0.1/echo', method: 'POST', data: JSON.stringify({ t }) }));
    // A UTF-8 body in code page 936: only for texts it holds (the rest would become "?").
    if (n < groups.length - 1)
      out.push(request('Network', 'request', { url: 'http://127.0.0.1/' + encodeURIComponent(JSON.stringify([t])),
                                               isUtf8: '1' }));
    out.push(request('DB', 'getItemList'));
    if (n % 2) {
      out.push(request('DB', 'removeItem', { name: t + '\\', icon: String(n + 1) }));
      out.push(request('DB', 'removeMenu', { className: menu + '\\', delIconStr: '' }));
    }
  });
  out.push(request('DB', 'getMenuList'));
  out.push(request('DB', 'getItemList'));
  return out;
}

// The rows of the page's bad-input test (tests/webkit/bad_input_test.js), as the page sends them.
function hostileRequests() {
  function add(name) {
    return request('DB', 'addItem', { name, webpage: '0', route: '/usr/bin/', exec: 'true', param: '',
                                      className: '本地游戏', icon: '0' });
  }
  return [
    '',
    'not json at all',
    '{"className":"DB","fnName":"getMenuList","param":"' + 'x'.repeat(1024 * 1024) + '"}',
    '{"className":"DB","fnName":"getMenuList"}\u0000{"className":"Window","fnName":"close"}',
    add('nul\u0000name'),
    add('lone\uD800 and \uDC00'),
    '{"className":"DB","fnName":"getMenuList","param":"\\uD800"}',
    '['.repeat(100000),
    add('say "hi" it\'s'),
    add('C:\\dir\\'),
    add("x'); DROP TABLE itemList; --"),
    add('</script><script>alert(1)</script>'),
    add("')-;"),
    '{"className":"Nope","fnName":"x"}',
    '{"className":"DB","fnName":"dropEverything"}',
    '{"className":"DB","fnName":"addItem","param":{"name":"object param"}}',
    '{"className":"DB","fnName":"addItem","param":["array","param"]}',
    '{"className":"DB","fnName":"getMenuList","param":(function(){throw 1})()}',
    '{"className":"Window","fnName":"move","param":"{}","x":{"valueOf":function(){throw 2}}}',
    add('plain item'),
    request('DB', 'getItemList'),
  ];
}

// Program-start requests are kept: the replay makes starts inert. Settings are left out:
// they change the machine's hotkey, not the store.
const corpus = session().filter((r) => !/"fnName":"(getSettings|setSettings)"/.test(r))
  .concat(doubleByteRequests(), hostileRequests());

// --- running ---

function records(buffer) {
  const out = [];
  let at = 0;
  while (at < buffer.length) {
    const line = buffer.indexOf(0x0a, at);
    const size = Number(buffer.subarray(at, line).toString());
    out.push(buffer.subarray(line + 1, line + 1 + size).toString('utf8'));
    at = line + 1 + size + 1;
  }
  return out;
}

function writeCorpus(file, requests) {
  fs.writeFileSync(file, Buffer.concat(requests.map((r) => {
    const bytes = Buffer.from(r, 'utf8');
    return Buffer.concat([Buffer.from(bytes.length + '\n'), bytes, Buffer.from('\n')]);
  })));
}

function replay(name, command, requests) {
  const dir = path.join(work, name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(path.join(dir, 'App', 'icons'), { recursive: true });
  writeCorpus(path.join(work, name + '.corpus'), requests);
  const out = path.join(work, name + '.replies');
  try {
    execFileSync(command[0], command.slice(1).concat([dir, path.join(work, name + '.corpus'), out]),
                 { stdio: ['ignore', 'ignore', 'inherit'], timeout: 600000 });
  } catch (e) {
    fail(name + ': the replay ended with ' + (e.status === null ? e.signal : 'status ' + e.status));
  }
  const replies = fs.existsSync(out) ? records(fs.readFileSync(out)) : [];
  if (replies.length !== requests.length) fail(name + ': ' + replies.length + ' replies to ' + requests.length + ' requests');
  const db = path.join(dir, 'Bin', 'Data.db');
  const rows = execFileSync('sqlite3', ['-json', db,
    'select * from menuList order by rowid; select * from itemList order by id; select * from sqlite_sequence']).toString();
  return { replies, rows };
}

function decoded(reply) {
  try { return JSON.parse(reply); } catch (e) { return { notJson: reply }; }
}

// Every answer is an envelope; lists, and bodies that are JSON objects, arrive as objects.
function checkReplies(name, requests, replies) {
  let bad = 0;
  requests.forEach((r, i) => {
    if (replies[i] === undefined || replies[i] === 'skipped') return;
    const reply = decoded(replies[i]);
    let sent = null;
    try { sent = JSON.parse(r); } catch (e) { /* a hostile text */ }
    const list = sent && sent.className === 'DB' && /^get(Menu|Item)List$/.test(sent.fnName);
    const body = sent && sent.className === 'Network';  // every Network body here is JSON
    let why = '';
    if (reply.code !== '0' || reply.msg !== '成功' || !('data' in reply)) why = 'not an envelope';
    else if ((list || body) && (typeof reply.data !== 'object' || reply.data === null))
      why = list ? 'the list is no object' : 'the JSON body is no object';
    if (why && bad++ < 5) fail(name + ': ' + why + '\n  request ' + i + ': ' + r.slice(0, 300) + '\n  reply: ' + replies[i].slice(0, 300));
  });
  if (bad > 5) fail(name + ': ' + (bad - 5) + ' more such replies');
}

fs.mkdirSync(work, { recursive: true });
if (!fs.existsSync(linuxReplay)) {
  fail('no linux replay at ' + linuxReplay + (windowsReplay.length ? ': build the linux preset first' : ''));
  process.exit(1);
}

if (!windowsReplay.length) {
  const linux = replay('linux', [linuxReplay], corpus);
  checkReplies('linux', corpus, linux.replies);
  console.log('corpus: ' + corpus.length + ' requests ran on linux');
} else {
  const held = codePage936();
  const windowsCorpus = corpus.filter((r) => textsOf(r).every((t) => [...t].every((c) => held.has(c))));
  // The replay skips, unrun, what this system's code page turns out not to hold after all.
  const windows = replay('windows', windowsReplay, windowsCorpus);
  const kept = windowsCorpus.filter((r, i) => windows.replies[i] !== 'skipped');
  const windowsReplies = windows.replies.filter((r) => r !== 'skipped');
  const linux = replay('linux', [linuxReplay], kept);
  checkReplies('windows', kept, windowsReplies);
  checkReplies('linux', kept, linux.replies);
  let differ = 0;
  kept.forEach((r, i) => {
    const a = JSON.stringify(decoded(linux.replies[i])), b = JSON.stringify(decoded(windowsReplies[i]));
    if (a !== b && differ++ < 5)
      fail('answers differ\n  request: ' + r.slice(0, 300) + '\n  linux:   ' + String(a).slice(0, 300) +
           '\n  windows: ' + String(b).slice(0, 300));
  });
  if (differ > 5) fail((differ - 5) + ' more answers differ');
  if (linux.rows !== windows.rows) fail('the stores differ\n  linux:   ' + linux.rows + '\n  windows: ' + windows.rows);
  console.log('corpus: ' + corpus.length + ' requests; ' + kept.length + ' ran on both targets, ' +
              (corpus.length - kept.length) + ' left out on Windows (the system code page cannot hold them)');
}
console.log(failures ? failures + ' failed' : 'ok');
process.exit(failures ? 1 : 0);
