// The shipped page's main paths in Debian's Chromium, the engine the Windows host shows it
// with (harness.js): the page scripts of the WebKit tests run as they are, and where those
// tests press keys or click with xdotool, the same input comes through Chromium's own input
// events. Run with: STAGE=build/linux/stage node --test tests/chromium/
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const test = require('node:test');
const { freshProgram, callOnce, openPage } = require('./harness');

const stage = path.resolve(process.env.STAGE || 'build/linux/stage');
const webkit = path.resolve(__dirname, '..', 'webkit');
const tests = path.resolve(__dirname, '..');
const sqlite = (db, sql) => execFileSync('sqlite3', [db, sql], { encoding: 'utf8' }).trim();
const workOf = (name) => fs.mkdtempSync(path.join(os.tmpdir(), `vantrell-${name}-`));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A fresh program whose store holds the template's categories, then what SQL adds.
function programWith(work, sql) {
  const dir = freshProgram(stage, work);
  callOnce(dir, '{"className":"DB","fnName":"getMenuList"}');
  if (sql) sqlite(path.join(dir, 'Bin', 'Data.db'), sql);
  return dir;
}

test('the page\'s own controls: categories, a dropped program, a web page, search', async () => {
  const work = workOf('controls');
  const dir = programWith(work);
  fs.copyFileSync('/bin/true', path.join(work, 'tools', 'dropped tool'));
  const p = await openPage(dir);
  try {
    await p.runScript(path.join(webkit, 'page_test.js'));
    await p.waitReport('done');
    assert.equal(p.report('menus'), '本地游戏,通用工具,网络应用,学习软件');
    assert.equal(p.report('selected'), '测试分类');
    assert.equal(p.report('items'), "Tom's <b>编辑器</b>,新闻");
    assert.equal(p.report('markup'), '0');
    assert.equal(p.report('toast'), '无法添加“新闻”：“测试分类”中已有同名项目');
    assert.equal(p.report('search'), "Tom's <b>编辑器</b>");
    assert.equal(p.report('still'), 'file:');

    // A file dropped on the window: the program's import hands it to the page, which adds it.
    const dropped = await p.drop(path.join(work, 'tools', 'dropped tool'));
    assert.equal(dropped.cancelled, true);
    assert.equal(dropped.scripts.length, 1);
    const db = path.join(dir, 'Bin', 'Data.db');
    let row = '';
    for (let i = 0; i < 100 && !row; ++i, await sleep(50)) row = sqlite(db, "select className from itemList where name = 'dropped tool'");
    assert.equal(row, '测试分类');
    const icon = sqlite(db, "select icon from itemList where name = 'dropped tool'");
    assert.ok(fs.statSync(path.join(dir, 'App', 'icons', `icon-${icon}.png`)).size > 0, 'the item has its icon');
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test('a category renamed and removed through its menu and dialogs', async () => {
  const work = workOf('categories');
  const dir = programWith(work, "insert into itemList (name, param, route, exec, className, execNum, icon, webpage) values ('Gamma', '', '/usr/bin/', 'true', '学习软件', '0', '1', '假')");
  const p = await openPage(dir);
  const { page } = p;
  try {
    const category = (name) => page.locator('#menus li', { has: page.locator('.name', { hasText: new RegExp('^' + name + '$') }) });
    await category('学习软件').click({ button: 'right' });
    await page.getByText('重命名', { exact: true }).click();
    await page.locator('#dialog-body input').fill('学习 资料');
    await page.locator('#dialog-ok').click();
    assert.deepEqual(await page.locator('#menus li .name').allTextContents(), ['本地游戏', '通用工具', '网络应用', '学习 资料']);

    await category('学习 资料').click({ button: 'right' });
    await page.getByText('删除分类', { exact: true }).click();
    assert.equal(await page.locator('#dialog-body').textContent(), '分类“学习 资料”和其中的 1 个项目将被删除。');
    await page.locator('#dialog-ok').click();
    assert.deepEqual(await page.locator('#menus li .name').allTextContents(), ['本地游戏', '通用工具', '网络应用']);
    const db = path.join(dir, 'Bin', 'Data.db');
    assert.equal(sqlite(db, 'select className from menuList order by id'), '本地游戏\n通用工具\n网络应用');
    assert.equal(sqlite(db, 'select count(*) from itemList'), '0');
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test('find by typing over 10,000 items: wx finds 微信, Enter starts it, Escape and the arrows, the category back as left', async () => {
  const work = workOf('search');
  const tools = path.join(work, 'tools') + '/';
  const dir = programWith(work, `
    insert into itemList (name, param, route, exec, className, execNum, icon, webpage) values
      ('微信', 'wx', '${tools}', 'count.sh', '本地游戏', '0', '1', '假');
    insert into itemList (name, param, route, exec, className, execNum, icon, webpage)
      with recursive n(i) as (select 1 union all select i + 1 from n where i < 9998)
      select case i % 3 when 0 then '工具 ' || i when 1 then 'Tool ' || i else '文档编辑 ' || i end,
             '', '/usr/bin/', 'true', '本地游戏', '0', cast(i + 1 as text), '假' from n;
    insert into itemList (name, param, route, exec, className, execNum, icon, webpage) values
      ('最后一项', '', '/usr/bin/', 'true', '本地游戏', '0', '10000', '假');`);
  // icon files for all but the last item
  for (let i = 1; i < 10000; i++) fs.linkSync(path.join(dir, 'App', 'img', 'logo.png'), path.join(dir, 'App', 'icons', `icon-${i}.png`));
  const p = await openPage(dir);
  const { page } = p;
  try {
    await p.runScript(path.join(webkit, 'search_test.js'));
    await p.waitReport('ready');
    await page.keyboard.type('wx', { delay: 80 });
    await p.waitReport('first');
    await page.keyboard.press('Enter');
    await p.waitReport('started');
    await page.keyboard.press('Escape');
    await sleep(300);
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('End');
    await p.waitReport('searching away');
    await page.keyboard.type('tool', { delay: 80 });
    await p.waitReport('found');
    await page.keyboard.press('Escape');
    await p.waitReport('done');
    assert.equal(p.report('items'), '10000 shown 10000');
    assert.equal(p.report('tiles'), 'few');
    assert.equal(p.report('first'), '微信 marked 微信');
    assert.equal(p.report('icon file:'), 'picture url("icons/icon-1.png")');
    assert.equal(p.report('started'), '1');
    assert.equal(fs.readFileSync(path.join(work, 'started.log'), 'utf8'), 'wx\n');
    assert.equal(sqlite(path.join(dir, 'Bin', 'Data.db'), "select execNum from itemList where name = '微信'"), '1');
    assert.equal(p.report('last'), '最后一项 selected in view');
    assert.equal(p.report('tiles after scrolling'), 'few');
    assert.equal(p.report('no icon file:'), 'letter 最');
    assert.equal(p.report('found'), 'thousands, tiles 0 of the category');
    assert.equal(p.report('back'), 'same tiles, same place');
    assert.equal(p.report('pictures of other items'), 'none');
    assert.equal(p.report('refills waiting for a picture'), 'some');
    assert.equal(p.report('pictures missing'), '0');
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test('keys and clicks: a long category name, starts, a missing program, arrows after a click, dialogs', async () => {
  const work = workOf('keys');
  const tools = path.join(work, 'tools') + '/';
  const long = '很长的分类名称'.repeat(43);
  const dir = programWith(work, `
    insert into menuList (id, className) values (9, '${long}');
    insert into itemList (name, param, route, exec, className, execNum, icon, webpage) values
      ('Alpha', 'alpha', '${tools}', 'count.sh', '本地游戏', '0', '1', '假'),
      ('Beta', 'beta', '${tools}', 'count.sh', '本地游戏', '0', '2', '假'),
      ('Gone', '', '${path.join(work, 'nowhere')}/', 'gone', '本地游戏', '0', '3', '假');`);
  const p = await openPage(dir);
  const { page } = p;
  try {
    await p.runScript(path.join(webkit, 'keys_test.js'));
    await p.waitReport('await type-alp-enter');
    await page.keyboard.type('alp', { delay: 80 });
    await sleep(300);
    await page.keyboard.press('Enter');
    await p.waitReport('await escape-enter');
    await page.keyboard.press('Escape');
    await sleep(300);
    await page.keyboard.press('Enter');
    const [x, y] = (await p.waitReport('await click')).split(' ').map(Number);
    await page.mouse.click(x, y);
    await sleep(300);
    await page.keyboard.press('ArrowRight');
    await sleep(200);
    await page.keyboard.press('ArrowRight');
    await p.waitReport('await delete-enter');
    await page.keyboard.press('Delete');
    await sleep(300);
    await page.keyboard.press('Enter');
    await p.waitReport('await ctrl+alt+k');
    await page.keyboard.press('Control+Alt+KeyK');
    await p.waitReport('done');
    assert.equal(p.report('layout'), 'search inside, close inside, sidebar 168');
    assert.equal(p.report('started'), '1 query alp');
    assert.equal(fs.readFileSync(path.join(work, 'started.log'), 'utf8'), 'alpha\n');
    assert.equal(p.report('after escape'), '1 query "" selected -1');
    assert.equal(p.report('missing program'), `无法启动：找不到 ${path.join(work, 'nowhere')}/gone, count 0`);
    assert.equal(p.report('address'), '网址不能含有空格, dialog open');
    assert.equal(p.report('arrows after a click'), 'Beta focus grid');
    assert.equal(p.report('delete then enter'), 'kept Beta');
    assert.equal(p.report('hotkey field'), 'Ctrl+Alt+K');
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test('the installed programs: the import dialog lists and imports them', async () => {
  const work = workOf('import');
  const dir = freshProgram(stage, work);
  execFileSync('bash', ['-c', `. "${tests}/desktop_entries.sh" && desktop_entries "$1"`, 'entries', work]);
  for (const d of ['icons', 'mime', 'glib-2.0']) fs.symlinkSync(`/usr/share/${d}`, path.join(work, 'two', d));
  const p = await openPage(dir, {
    env: { XDG_DATA_HOME: path.join(work, 'home'), XDG_DATA_DIRS: `${work}/one:${work}/two`, XDG_CURRENT_DESKTOP: 'GNOME' },
  });
  try {
    await p.runScript(path.join(webkit, 'import_test.js'));
    await p.waitReport('done', 60);
    assert.equal(p.report('offered'), 'true');
    assert.equal(p.report('listed'), '工具,编辑器,Game,Mine,Nested');
    assert.equal(p.report('list icons'), '5 of 5');
    assert.equal(p.report('stopped'), '1 已导入 1 个程序到“学习软件”。已停止，未导入其余 4 个。');
    assert.equal(p.report('imported'), 'Game,Mine,Nested,工具,编辑器');
    assert.equal(p.report('again'), '工具*,编辑器*,Game*,Mine*,Nested* true 5');
    assert.equal(sqlite(path.join(dir, 'Bin', 'Data.db'), 'select count(*) from itemList'), '5');
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test('an input method\'s Enter picks its text and starts nothing; the next Enter starts the hit', async () => {
  const work = workOf('ime');
  const tools = path.join(work, 'tools') + '/';
  const dir = programWith(work, `
    insert into itemList (name, param, route, exec, className, execNum, icon, webpage) values
      ('微信', 'wx', '${tools}', 'count.sh', '本地游戏', '0', '1', '假'),
      ('Wei Tool', 'wei', '${tools}', 'count.sh', '本地游戏', '0', '2', '假');`);
  const p = await openPage(dir);
  const { page } = p;
  try {
    const cdp = await page.context().newCDPSession(page);
    await page.focus('#search');
    // Pinyin being composed, then Enter to pick the characters: the key belongs to the input method.
    await cdp.send('Input.imeSetComposition', { text: 'wei', selectionStart: 3, selectionEnd: 3 });
    await page.keyboard.press('Enter');
    await cdp.send('Input.insertText', { text: '微信' });
    await sleep(300);
    assert.equal(await page.inputValue('#search'), '微信');
    assert.equal(fs.existsSync(path.join(work, 'started.log')), false, 'nothing started while composing');
    await page.keyboard.press('Enter');
    for (let i = 0; i < 40 && !fs.existsSync(path.join(work, 'started.log')); ++i) await sleep(50);
    assert.equal(fs.readFileSync(path.join(work, 'started.log'), 'utf8'), 'wx\n');
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test('finds more: learned picks, a web search by keyword, a sum, an alias', async () => {
  const work = workOf('more');
  const tools = path.join(work, 'tools') + '/';
  const dir = programWith(work, `
    insert into itemList (name, param, route, exec, className, execNum, icon, webpage) values
      ('Notion', 'notion', '${tools}', 'count.sh', '本地游戏', '9', '1', '假'),
      ('Notepad++', 'notepad', '${tools}', 'count.sh', '本地游戏', '0', '2', '假'),
      ('百度', '', 'https://www.baidu.com/', 's?wd=%s', '网络应用', '0', '3', '真'),
      ('PS Tool', 'pstool', '${tools}', 'count.sh', '本地游戏', '5', '4', '假'),
      ('Photoshop', 'photoshop', '${tools}', 'count.sh', '本地游戏', '0', '5', '假');`);
  callOnce(dir, JSON.stringify({ className: 'Find', fnName: 'setAliases', param: JSON.stringify({ name: 'Photoshop', aliases: 'ps' }) }));
  // The desktop's browser: a stand-in that notes each address it is asked to open.
  const opened = path.join(work, 'opened.log');
  fs.mkdirSync(path.join(work, 'data', 'applications'), { recursive: true });
  fs.mkdirSync(path.join(work, 'config'), { recursive: true });
  fs.writeFileSync(path.join(tools, 'browser.sh'), `#!/bin/sh\necho "$1" >> "${opened}"\n`, { mode: 0o755 });
  fs.writeFileSync(path.join(work, 'data', 'applications', 'browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Browser\nExec=${tools}browser.sh %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n`);
  fs.writeFileSync(path.join(work, 'config', 'mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/https=browser.desktop\nx-scheme-handler/http=browser.desktop\n');
  const p = await openPage(dir, { env: { XDG_DATA_HOME: path.join(work, 'data'), XDG_CONFIG_HOME: path.join(work, 'config') } });
  const { page } = p;
  const shown = () => page.evaluate(() => window.ui.state.shown.slice(0, 3).map((it) => it.name).join(','));
  const waitFor = async (test, what) => {
    for (let i = 0; i < 100; ++i, await sleep(50)) if (await test()) return;
    throw new Error('waited for ' + what);
  };
  const search = async (text) => {
    await page.keyboard.press('Escape');
    await page.focus('#search');
    await page.keyboard.type(text, { delay: 30 });
    await sleep(150);
  };
  try {
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await waitFor(() => page.evaluate(() => !!window.pinyinPro), 'the pinyin library');
    // Notion is used more; Notepad++ picked three times after `n` comes first from then on.
    await search('n');
    assert.equal((await shown()).split(',')[0], 'Notion');
    for (let round = 1; round <= 3; ++round) {
      await search('n');
      const at = await page.evaluate(() => window.ui.state.shown.findIndex((it) => it.name === 'Notepad++'));
      for (let k = 0; k <= at; ++k) await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Enter');
      await waitFor(() => page.evaluate((n) => window.ui.state.picks.length === n, round), 'pick ' + round);
    }
    for (const q of ['n', 'no', 'not']) {
      await search(q);
      assert.equal((await shown()).split(',')[0], 'Notepad++', q);
    }
    // A keyword, a space and words: one web search, opened with the words encoded.
    await search('bd 天气');
    assert.equal((await shown()).split(',')[0], '在 百度 中搜索 天气');
    await page.keyboard.press('Enter');
    await waitFor(() => fs.existsSync(opened), 'the browser');
    assert.equal(fs.readFileSync(opened, 'utf8'), 'https://www.baidu.com/s?wd=%E5%A4%A9%E6%B0%94\n');
    // A sum shows its value first; Enter copies it.
    await search('2+3*4');
    assert.equal((await shown()).split(',')[0], '= 14');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), '14');
    // An alias is found before a name that merely starts the same.
    await search('ps');
    assert.equal((await shown()).split(',')[0], 'Photoshop');
    const store = path.join(dir, 'Bin', 'Data.db');
    assert.equal(sqlite(store, "select count(*) from learnedPick where name = 'Notepad++' and query = 'n'"), '3');
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test('a backup file dropped on the window: what it holds, then merged, then replaced once confirmed', async () => {
  const work = workOf('backup');
  // The backup: a store of two items of its own, exported by the program.
  const source = programWith(work + '-source', "insert into itemList (name, param, route, exec, className, execNum, icon, webpage) values ('备份 甲', '', '/usr/bin/', 'true', '学习软件', '0', '1', '假'), ('备份 乙', '', '/usr/bin/', 'false', '学习软件', '0', '2', '假')");
  const file = path.join(work + '-source', 'mine.vantrell-backup');
  assert.match(callOnce(source, JSON.stringify({ className: 'Backup', fnName: 'export', param: JSON.stringify({ path: file }) })), /u006F\\u006B/);
  const dir = programWith(work, "insert into itemList (name, param, route, exec, className, execNum, icon, webpage) values ('原有', '', '/usr/bin/', 'env', '本地游戏', '0', '1', '假')");
  const db = path.join(dir, 'Bin', 'Data.db');
  const p = await openPage(dir);
  const { page } = p;
  try {
    const dropped = await p.drop(file);
    assert.equal(dropped.cancelled, true);
    await page.locator('#dialog-layer:not([hidden])').waitFor();
    assert.equal(await page.locator('#dialog-title').textContent(), '导入备份');
    assert.match(await page.locator('#dialog-body p').textContent(), /其中有 4 个分类、2 个项目、0 个图标。文件：.*mine\.vantrell-backup$/);
    await page.locator('#dialog-ok').click();  // merge, the choice offered first
    await page.locator('#dialog-title', { hasText: '导入完成' }).waitFor();
    assert.match(await page.locator('#dialog-body p').textContent(), /^已导入 0 个分类、2 个项目。/);
    await page.locator('#dialog-ok').click();
    assert.equal(sqlite(db, 'select group_concat(name) from (select name from itemList order by name)'), '原有,备份 乙,备份 甲');

    // Replace: asked once more, with 取消 first; cancelled, nothing changes.
    await p.drop(file);
    await page.locator('#dialog-body select').selectOption('replace');
    await page.locator('#dialog-ok').click();
    assert.equal(await page.locator('#dialog-title').textContent(), '用备份替换');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'dialog-cancel');
    await page.locator('#dialog-cancel').click();
    assert.equal(sqlite(db, 'select count(*) from itemList'), '3');
    await p.drop(file);
    await page.locator('#dialog-body select').selectOption('replace');
    await page.locator('#dialog-ok').click();
    await page.locator('#dialog-ok').click();
    await page.locator('#dialog-title', { hasText: '导入完成' }).waitFor();
    await page.locator('#dialog-ok').click();
    assert.equal(sqlite(db, 'select group_concat(name) from (select name from itemList order by name)'), '备份 乙,备份 甲');
    assert.ok(fs.readdirSync(path.join(dir, 'Bin', 'backups')).some((n) => n.startsWith('before-')), 'the store as it was is kept');
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
});

test('English by the system\'s language; English chosen in the dialog loads the page again in English', async () => {
  const english = freshProgram(stage, workOf('english'));
  let p = await openPage(english, { env: { LANGUAGE: 'en_US' } });
  try {
    await p.runScript(path.join(webkit, 'language_test.js'));
    await p.waitReport('done');
    assert.equal(p.report('lang'), 'en');
    assert.equal(p.report('menus'), 'Games|Tools|Internet|Learning');
    assert.equal(p.report('native'), 'The backup file was not found: /nonexistent.vantrell-backup');
    assert.equal(p.report('found'), '1 item|Search: exa|1 item');
    assert.equal(p.report('settings'), 'Settings|Follow the system|中文|English');
  } finally {
    await p.close();
  }
  const chosen = freshProgram(stage, workOf('chosen'));
  p = await openPage(chosen, { env: { LANGUAGE: 'zh_CN' } });
  try {
    await p.runScript(path.join(webkit, 'language_test.js'));
    await p.waitReport('done');
    assert.equal(p.report('found'), '找到 1 个项目|搜索：exa|1 项');
    assert.equal(p.report('chose'), 'en');
    let lang;
    for (let i = 0; i < 100 && lang !== 'en'; ++i, await sleep(100))
      lang = await p.page.evaluate(() => document.documentElement.lang).catch(() => undefined);
    assert.equal(lang, 'en', 'the page loaded again in English');
    assert.equal(await p.page.locator('#search').getAttribute('placeholder'), 'Search (Ctrl+F)');
    assert.equal(await p.page.locator('#view-most-used .name').textContent(), 'Most used');
    assert.equal(await p.page.locator('#menus li .name').first().textContent(), '本地游戏', 'the store keeps its names');
    assert.match(fs.readFileSync(path.join(chosen, 'Bin', 'Settings.json'), 'utf8'), /"language":"en"/);
  } finally {
    await p.close();
  }
});
