// node scripts/lower_es5.js IN OUT
// Lowers a browser script from npm to ES5 syntax, the language of our page: the host's
// browser on win32 may be older than the script's authors assume. Syntax only: the built-ins
// it uses (Map, Set) are the browser's own.
'use strict';
const fs = require('fs');
const path = require('path');
const babel = require('@babel/core');

const [input, output] = process.argv.slice(2);
const result = babel.transformSync(fs.readFileSync(input, 'utf8'), {
  babelrc: false,
  configFile: false,
  sourceType: 'script',
  compact: true,
  comments: false,
  presets: [[require.resolve('@babel/preset-env'), { targets: { ie: '11' }, modules: false }]],
});
fs.mkdirSync(path.dirname(output), { recursive: true });
fs.writeFileSync(output, '/* ' + path.relative(path.join(__dirname, '..'), input) + ', lowered to ES5 by the build */\n' + result.code + '\n');
