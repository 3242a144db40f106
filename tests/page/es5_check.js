// node es5_check.js APPDIR
// Every script the staged page loads parses as ES5, the language of the page: the browser of
// the win32 host may be older than current syntax. Prints each file that does not, with where.
'use strict';
const fs = require('fs');
const path = require('path');
const acorn = require('acorn');

const app = process.argv[2];
const scripts = [];
(function walk(dir) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) walk(file);
    else if (entry.name.endsWith('.js')) scripts.push(file);
  }
})(app);
let bad = 0;
for (const file of scripts) {
  try {
    acorn.parse(fs.readFileSync(file, 'utf8'), { ecmaVersion: 5, sourceType: 'script' });
    console.log('ok   ' + path.relative(app, file));
  } catch (e) {
    console.log('FAIL ' + path.relative(app, file) + ': ' + e.message);
    bad++;
  }
}
if (!scripts.some((f) => f.endsWith(path.join('vendor', 'pinyin-pro.js')))) {
  console.log('FAIL vendor/pinyin-pro.js is not staged');
  bad++;
}
process.exit(bad ? 1 : 0);
