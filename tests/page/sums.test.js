// Sums typed into the search box (app/sums.js), with the real jsep parser, run with Node's
// own test runner: node --test tests/page/
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const jsep = require('jsep');

const sumsFile = path.join(__dirname, '../../app/sums.js');
const { evaluateSum } = require(sumsFile);

test('a query that is a sum gives its value', () => {
  const cases = [
    ['2+3*4', '14'],
    ['(2+3)*4', '20'],
    ['(1.5+2)/3', '1.16666666667'],
    ['10-2-3', '5'],                        // left to right
    ['100/10/5', '2'],
    ['2-5', '-3'],
    ['2*-3', '-6'],
    ['-2+5', '3'],
    ['+2*+3', '6'],
    ['2--3', '5'],
    ['.5+.5', '1'],
    ['5.+1', '6'],
    ['1e3+1', '1001'],                      // as a result in exponent form is typed back
    ['((((1+1))))*2', '4'],
    // powers: above * and /, right to left, the sign of a bare number applied after
    ['2^10', '1024'],
    ['2*3^2', '18'],
    ['2^3^2', '512'],
    ['(2^3)^2', '64'],
    ['2^-1', '0.5'],
    ['-2^2', '-4'],
    ['(-2)^2', '4'],
    ['-(2)^2', '-4'],
    ['2*-3^2', '-18'],
    ['2^-3^2', '0.001953125'],
    ['2**3', '8'],                          // as programmers write a power
    // percent: hundredths of the number or group before it
    ['15%', '0.15'],
    ['-15%', '-0.15'],
    ['(1+2)%', '0.03'],
    ['200*15%', '30'],
    ['50%+1', '1.5'],
    ['10%-3', '-2.9'],
    ['100+10%', '100.1'],                   // not "ten percent more"
    ['2^50%', '1.41421356237'],
    ['15 %', '0.15'],
    // spaces, full width, school signs, a closing "="
    ['  7 +  8 ', '15'],
    ['１＋２×３', '7'],
    ['（１＋２）÷３', '1'],
    ['１．５＊２', '3'],
    ['１５％', '0.15'],
    ['２＾１０', '1024'],
    ['８－１０', '-2'],
    ['８\u2212１０', '-2'],
    ['6\u00f74', '1.5'],
    ['1\u3000+\u30001', '2'],
    ['12*3=', '36'],
    ['12*3 ＝', '36'],
  ];
  for (const [query, value] of cases) assert.equal(evaluateSum(query), value, query);
});

test('values show without binary noise, true digits exactly', () => {
  const cases = [
    ['0.1+0.2', '0.3'],
    ['1-0.9', '0.1'],
    ['4.35*100', '435'],
    ['1/3', '0.333333333333'],
    ['-1/3', '-0.333333333333'],
    ['2/3*3', '2'],
    ['0*-1', '0'],                          // never "-0"
    ['2^50', '1125899906842624'],           // whole and exact: every digit
    ['9007199254740991+0', '9007199254740991'],
    ['10^21', '1e+21'],
    ['2^60', '1.15292150461e+18'],          // past exact: no made-up zeros
    ['1234567890123.5+0', '1.23456789012e+12'],
    ['123456789*1000', '123456789000'],
    ['1/10^7', '1e-7'],
    ['1/10^6', '0.000001'],
    ['2^-30', '9.31322574615e-10'],
  ];
  for (const [query, value] of cases) assert.equal(evaluateSum(query), value, query);
});

test('what is no sum is left to the item search', () => {
  const cases = [
    // no operator: a number alone is looked for among the items
    '42', '3.5', '-5', '+5', '(42)', '１２', '1e3',
    '', '   ', '=', '+', '()', null, undefined,
    // malformed
    '2+', '*2', '(1', '1)', ')(', '1+()', '1 2', '2(3)', '(2)(3)', '1.2.3+1', '2^^3', '2*^3',
    '2***3', '12*3==', '1,2', '1;2', '2+3=4',
    // a percent that ends no operand, or a remainder
    '10%3', '10% 3', '(5)%3', '5%%', '%5', '5+%', '15%(2)', '2%.5',
    // names, code and what is no arithmetic
    'abc', '2+x', 'e+1', '2e', 'constructor', '__proto__', 'a.b', '1 .toString()', 'f(1)', '[1]',
    '"1"+2', "'a'", 'this', 'true+1', 'null+1', '1?2:3', '1==1', '1<2', '1&1', '1|2', '~1', '!1',
    '1<<2', '2+3 apples', 'Notepad++', 'C#', 'x=1+2',
  ];
  for (const query of cases) assert.equal(evaluateSum(query), null, JSON.stringify(query));
});

test('a sum whose value is out of range has none', () => {
  const cases = [
    '1/0', '-1/0', '0/0', '1/(2-2)', '5/0%', '1/(1/0)', '0*(1/0)',
    '10^400', '-10^400', '1e400+1', '1e308*10', '10^400/10^400', '1/10^400',
    '0^-1', '(-8)^(1/3)',
  ];
  for (const query of cases) assert.equal(evaluateSum(query), null, query);
});

test('absurdly long queries come back at once, without a stack overflow', () => {
  const cases = [
    '1+'.repeat(5000) + '1',
    '('.repeat(5000) + '1+1' + ')'.repeat(5000),
    '-'.repeat(9998) + '1+1',
    '2^'.repeat(5000) + '2',
    '1'.repeat(10000),
    ' '.repeat(9996) + '1+1' + '%'.repeat(1),
  ];
  for (const query of cases) {
    const started = process.hrtime.bigint();
    assert.doesNotThrow(() => evaluateSum(query), `${query.slice(0, 12)}… (${query.length})`);
    assert.ok(process.hrtime.bigint() - started < 100_000_000n, `${query.slice(0, 12)}… took too long`);
  }
  // a long sum someone might paste still counts, nesting included
  assert.equal(evaluateSum('1+'.repeat(99) + '1'), '100');
  assert.equal(evaluateSum('('.repeat(60) + '2*3' + ')'.repeat(60)), '6');
});

test('the shared parser is left as it was', () => {
  const config = () => JSON.stringify({
    binary: jsep.binary_ops, unary: jsep.unary_ops, right: [...jsep.right_associative],
    literals: jsep.literals, tree: jsep('1^2%3'),
  });
  delete require.cache[require.resolve(sumsFile)];
  const before = config();
  try {
    const fresh = require(sumsFile);
    for (const query of ['2^10', '15%', '-2^2', '(1+2)%', 'abc', '10%3']) fresh.evaluateSum(query);
    assert.equal(config(), before);
  } finally {
    delete require.cache[require.resolve(sumsFile)];
  }
});

test('in the page the parser is the global jsep, as a function or a default export', () => {
  const iife = fs.readFileSync(require.resolve('jsep').replace(/cjs[\\/]jsep\.cjs\.js$/, 'iife/jsep.iife.js'), 'utf8');
  const source = fs.readFileSync(sumsFile, 'utf8');
  const globals = [
    ['the browser build', (context) => vm.runInContext(iife, context)],
    ['a default export', (context) => { context.jsep = { default: jsep }; }],
  ];
  for (const [form, load] of globals) {
    const context = vm.createContext({});
    context.window = context;
    load(context);
    vm.runInContext(source, context);
    assert.equal(context.ui.evaluateSum('2^10'), '1024', form);
    assert.equal(context.ui.evaluateSum('15%'), '0.15', form);
    assert.equal(context.ui.evaluateSum('abc'), null, form);
  }
  // without a parser no query is a sum, and the page goes on
  const bare = vm.createContext({});
  bare.window = bare;
  vm.runInContext(source, bare);
  assert.equal(bare.ui.evaluateSum('2+2'), null);
});
