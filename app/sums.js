// A sum typed into the search box: when the whole query is arithmetic, its value is shown
// first. The text is parsed by jsep (in the page its global, loaded before this file; under
// Node the package) and the tree is worked out here, node by node, from a short list of what
// a sum may hold: numbers, + and - signs, + - * /, ^ for powers, parentheses and a percent
// after a number or a group. Nothing is ever run as code. Pure: no DOM, no native calls, so
// Node's test runner loads this file as it is (tests/page/).
(function (ui) {
  'use strict';

  // The npm package exports the function itself; a bundled copy may hold it as `default`.
  var parser = typeof jsep !== 'undefined' ? jsep : typeof require === 'function' ? require('jsep') : null;
  if (parser && typeof parser !== 'function') parser = parser['default'];

  // Nobody types a longer sum into a launcher; past this a query is no sum. It also bounds the
  // work per keystroke and the depth of the parser's and the evaluation's recursion (nesting
  // can go no deeper than the length), so no text can blow the stack.
  var LONGEST = 200;
  // Results are shown to 12 significant digits: enough for any sum typed, and it hides the
  // binary noise of decimals (0.1 + 0.2 is 0.30000000000000004 in doubles).
  var DIGITS = 12;
  // Whole results up to this are shown exactly, every digit being true.
  var MAX_EXACT = 9007199254740991;
  // What a sum is made of once normalised: numbers (with an exponent, as results may show),
  // operators, parentheses, spaces. Anything else, a letter above all, means the query is a
  // name, and it is left to the item search without being parsed.
  var TOKEN = /\s+|(?:\d+\.?\d*|\.\d+)(?:e[+-]?\d+)?|[-+*\/^%()]/gi;
  // Full-width forms as a Chinese input method types them, and the signs of school sums.
  var WIDE = /[\uff01-\uff5e\u3000\u00d7\u00f7\u2212]/g;
  var SIGNS = { '\u3000': ' ', '\u00d7': '*', '\u00f7': '/', '\u2212': '-' };

  function narrow(ch) {
    return SIGNS[ch] || String.fromCharCode(ch.charCodeAt(0) - 0xfee0);
  }

  // The text jsep is given, or null when the query cannot be a sum. A percent becomes a
  // division of its number or group by 100 ("15%" is "(15/100)"). It must end its operand:
  // "10%3" (a remainder elsewhere) and "5%%" are no sums here. "^" becomes "**", which jsep
  // already parses as a right-associative power above * and /; redefining "^" (jsep's
  // exclusive or) would change the parser for every other user of the shared global.
  // Each parenthesis the user typed opens with "~", an operator no one can type here: jsep
  // drops parentheses from its tree, and the evaluation must tell (-2)^2 from -2^2.
  function rewrite(text) {
    var out = [], opens = [], operandStart = -1, last = '', at = 0, m;
    TOKEN.lastIndex = 0;
    while (at < text.length) {
      m = TOKEN.exec(text);
      if (!m || m.index !== at) return null;
      at = TOKEN.lastIndex;
      var t = m[0];
      if (/^\s/.test(t)) { out.push(' '); continue; }
      if (last === '%' && t !== ')' && '+-*/^'.indexOf(t) < 0) return null;
      if (t === '(') {
        opens.push(out.length);
        out.push('~(');
      } else if (t === ')') {
        if (!opens.length) return null;
        operandStart = opens.pop();
        out.push(')');
      } else if (t === '%') {
        if (last !== 'number' && last !== ')') return null;
        out.splice(operandStart, 0, '~(');
        out.push('/100)');
      } else if ('+-*/^'.indexOf(t) >= 0) {
        out.push(t === '^' ? '**' : t);
      } else {
        operandStart = out.length;
        out.push(t);
        t = 'number';
      }
      last = t;
    }
    return out.join('');
  }

  // A value that went out of range (an overflow, 0^-1) or is none (a root of a negative
  // number) ends the sum: NaN carries the failure up.
  function finite(v) {
    return isFinite(v) ? v : NaN;
  }

  // The value of a node of jsep's tree, NaN for anything outside a sum: names, calls,
  // members, strings, arrays, lists and every operator not listed. `count.operators` counts the
  // operators met, as a sum has at least one.
  function valueOf(node, count) {
    var a, b;
    switch (node && node.type) {
      case 'Literal':
        return typeof node.value === 'number' ? finite(node.value) : NaN;
      case 'UnaryExpression':
        a = valueOf(node.argument, count);
        return node.operator === '-' ? -a : node.operator === '+' || node.operator === '~' ? a : NaN;
      case 'BinaryExpression':
        count.operators++;
        if (node.operator === '**') return power(node, count);
        a = valueOf(node.left, count);
        b = valueOf(node.right, count);
        switch (node.operator) {
          case '+': return finite(a + b);
          case '-': return finite(a - b);
          case '*': return finite(a * b);
          case '/': return b === 0 ? NaN : finite(a / b);
        }
        return NaN;
    }
    return NaN;
  }

  // jsep binds a sign to its number before any operator, which would make -2^2 four; as on
  // paper the sign applies to the power: -4. A group typed around the sign, (-2)^2, is a "~"
  // node and keeps it.
  function power(node, count) {
    var sign = 1, base = node.left;
    while (base && base.type === 'UnaryExpression' && (base.operator === '-' || base.operator === '+')) {
      if (base.operator === '-') sign = -sign;
      base = base.argument;
    }
    return sign * finite(Math.pow(valueOf(base, count), valueOf(node.right, count)));
  }

  // A value as shown: whole numbers exactly while every digit is true, others to DIGITS
  // significant digits without trailing zeros; from 1e12 on (where rounding would show made-up
  // zeros) and below 1e-6 in exponent form ("1.5e+14", "1e-7").
  function display(v) {
    if (Math.floor(v) === v && Math.abs(v) <= MAX_EXACT) return String(v);
    var r = Number(v.toPrecision(DIGITS));
    return Math.abs(r) >= 1e12 ? r.toExponential() : String(r);
  }

  // The value of the query as a display text when the whole query is a sum, else null. A
  // lone number is no sum (the item search goes on with it), nor is an empty query; a closing
  // "=", as on a calculator, is allowed.
  function evaluateSum(text) {
    if (!parser || text == null) return null;
    text = String(text).replace(WIDE, narrow).replace(/^\s+|\s*=?\s*$/g, '');
    if (!text || text.length > LONGEST || !/\d/.test(text)) return null;
    var source = rewrite(text);
    if (source === null) return null;
    var tree;
    try {
      tree = parser(source);
    } catch (e) {
      return null;  // what jsep cannot parse is no sum
    }
    var count = { operators: 0 };
    var v = valueOf(tree, count);
    return count.operators && isFinite(v) ? display(v) : null;
  }

  ui.evaluateSum = evaluateSum;
})(typeof window !== 'undefined' ? (window.ui = window.ui || {}) : module.exports);
