// The page's colours in both looks, from the style sheet's own values: text on each background
// it is drawn on keeps a contrast of 4.5:1 at least (WCAG AA), a focus ring 3:1 against what
// surrounds it. A colour with transparency is taken as drawn over the background under it.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const css = fs.readFileSync(path.join(__dirname, '../../app/style.css'), 'utf8');

// The custom properties of the rule whose selector is `selector`.
function look(selector) {
  const start = css.indexOf(selector + ' {');
  assert.ok(start >= 0, `no rule ${selector}`);
  const body = css.slice(start, css.indexOf('}', start));
  const vars = {};
  for (const m of body.matchAll(/--([\w-]+):\s*([^;]+);/g)) vars[m[1]] = m[2].trim();
  return vars;
}

function rgba(text) {
  let m = /^#([0-9a-f]{6})$/i.exec(text);
  if (m) return [0, 2, 4].map((i) => parseInt(m[1].substr(i, 2), 16)).concat(1);
  m = /^rgba?\(([^)]+)\)$/.exec(text);
  assert.ok(m, `not a colour: ${text}`);
  const parts = m[1].split(',').map(Number);
  return parts.length === 4 ? parts : parts.concat(1);
}

// `top` drawn over the opaque `under`.
function over(top, under) {
  const a = top[3];
  return [0, 1, 2].map((i) => top[i] * a + under[i] * (1 - a)).concat(1);
}

function luminance(c) {
  const [r, g, b] = c.slice(0, 3).map((v) => {
    v /= 255;
    return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

function contrast(a, b) {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

// [what, foreground, background (a list: drawn bottom to top), the least contrast]
const pairs = [
  ['text', 'text', ['bg'], 4.5],
  ['text in the category list', 'text', ['panel'], 4.5],
  ['text on a hovered row', 'text', ['panel-2'], 4.5],
  ['text in a pop-up menu', 'text', ['popup'], 4.5],
  ['text typed in a field', 'text', ['field'], 4.5],
  ['a selected category', 'text', ['panel', 'accent-soft'], 4.5],
  ['muted text on the grid', 'muted', ['bg'], 4.5],
  ['muted text in the category list', 'muted', ['panel'], 4.5],
  ['muted text on a button', 'muted', ['panel-2'], 4.5],
  ['a hint in a pop-up menu', 'muted', ['popup'], 4.5],
  ['a match marked in a name', 'accent', ['bg'], 4.5],
  ['a match marked in a selected tile', 'accent', ['bg', 'accent-soft'], 4.5],
  ['a link in a dialog', 'accent', ['panel'], 4.5],
  ['a primary button', 'on-accent', ['accent'], 4.5],
  ['a dangerous button', 'on-danger', ['danger'], 4.5],
  ['an error message', 'alert-text', ['alert-bg'], 4.5],
  ['a notice', 'info-text', ['info-bg'], 4.5],
  ['a focus ring on the grid', 'focus', ['bg'], 3],
  ['a focus ring on a selected tile', 'focus', ['bg', 'accent-soft'], 3],
  ['a focus ring in the category list', 'focus', ['panel'], 3],
  ['a focus ring in a dialog', 'focus', ['panel-2'], 3],
  ['a focus ring in a pop-up menu', 'focus', ['popup'], 3],
];

for (const [name, selector] of [['dark', ':root, :root[data-look="dark"]'], ['light', ':root[data-look="light"]']]) {
  test(`${name} look: text and focus rings keep their contrast`, () => {
    const vars = look(selector);
    const low = [];
    for (const [what, fg, bg, least] of pairs) {
      assert.ok(vars[fg] && bg.every((b) => vars[b]), `${what}: a colour of ${fg} on ${bg} is missing`);
      const under = bg.map((b) => rgba(vars[b])).reduce((acc, c) => (acc ? over(c, acc) : c), null);
      const ratio = contrast(over(rgba(vars[fg]), under), under);
      if (ratio < least) low.push(`${what}: ${ratio.toFixed(2)} < ${least}`);
    }
    assert.deepEqual(low, []);
  });
}

test('both looks define the same colours', () => {
  assert.deepEqual(Object.keys(look(':root[data-look="light"]')).sort(),
                   Object.keys(look(':root, :root[data-look="dark"]')).sort());
});
