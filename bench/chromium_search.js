// One start of program folder DIR in Debian's Chromium (tests/chromium/harness.js), running
// search_bench.js in the page: prints "LOADED-MS HANDLER-MS PAINTED-MS" as search_bench.sh's
// WebKit starts do, with "-" for what did not finish. Loaded counts from the browser's launch
// to the page's load event.
// Usage: node bench/chromium_search.js DIR
'use strict';
const fs = require('fs');
const path = require('path');
const { openPage } = require('../tests/chromium/harness');

(async () => {
  const dir = path.resolve(process.argv[2]);
  const started = Date.now();
  let p;
  const figures = ['-', '-', '-'];
  try {
    p = await openPage(dir);
    figures[0] = String(Date.now() - started);
    await p.page.evaluate(fs.readFileSync(path.join(__dirname, 'search_bench.js'), 'utf8'));
    for (let i = 0; i < 2400 && !p.lines.includes('BENCH done'); ++i) await new Promise((r) => setTimeout(r, 50));
    const value = (name) => {
      const line = p.lines.find((l) => l.startsWith('BENCH ' + name + ' '));
      return line ? line.split(' ')[2] : '-';
    };
    const keys = p.lines.find((l) => l.startsWith('BENCH keys '));
    if (keys) console.log(keys);
    figures[1] = value('handler-median-ms');
    figures[2] = value('painted-median-ms');
  } finally {
    if (p) await p.close();
    console.log(figures.join(' '));
  }
})();
