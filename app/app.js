// Vantrell's page: categories on the left, the selected category's items on the right.
// Everything the page keeps lives in the native store; the page talks to it through the one
// native function $call (a request text in, a reply envelope out) and redraws from the lists.
'use strict';

(function () {
  var state = {
    menus: [],       // [{className}], in stored order
    items: [],       // every item of every category
    current: null,   // the selected category's name
    query: '',
    selected: -1,    // index into the items shown
    shown: []
  };
  var $ = function (id) { return document.getElementById(id); };

  // --- the native side ---

  function call(className, fnName, params) {
    if (typeof window.$call !== 'function') throw new Error('找不到本地接口 $call');
    var request = { className: className, fnName: fnName };
    if (params) request.param = JSON.stringify(params);
    var reply = JSON.parse(window.$call(JSON.stringify(request)));
    return reply.data;
  }

  // Runs a write command; an "error" answer is told to the user.
  function write(fnName, params, failure) {
    var answer;
    try {
      answer = call('DB', fnName, params);
    } catch (e) {
      toast(String(e.message || e));
      return false;
    }
    if (answer === 'error') {
      toast(failure || '操作失败');
      return false;
    }
    return true;
  }

  function reload() {
    try {
      var menus = call('DB', 'getMenuList');
      var items = call('DB', 'getItemList');
      state.menus = (menus && menus.menuList) || [];
      state.items = (items && items.itemList) || [];
    } catch (e) {
      toast('读取数据失败：' + (e.message || e));
    }
    var names = state.menus.map(function (m) { return m.className; });
    if (names.indexOf(state.current) < 0) state.current = names.length ? names[0] : null;
    render();
  }

  // --- drawing ---

  function el(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function itemsOf(menu) {
    return state.items.filter(function (it) { return it.className === menu; });
  }

  function matches(item, q) {
    q = q.toLowerCase();
    return [item.name, item.exec, item.route].some(function (t) { return String(t || '').toLowerCase().indexOf(q) >= 0; });
  }

  // The first character, whole even when it lies outside the BMP (a surrogate pair).
  function firstCharacter(text) {
    return (text.match(/^[\ud800-\udbff][\udc00-\udfff]|^[\s\S]/) || ['?'])[0];
  }

  // A tile with the item's first letter stands in for a missing icon file.
  function letterIcon(item) {
    var palette = ['#4f7cff', '#2fb380', '#e0a02e', '#d6587a', '#8a63d2', '#2aa5c4'];
    var name = String(item.name || '?');
    var hash = 0;
    for (var i = 0; i < name.length; i++) hash = (hash * 31 + name.charCodeAt(i)) >>> 0;
    var fill = palette[hash % palette.length];
    var mark = item.webpage === '1'
      ? "<g fill='none' stroke='white' stroke-width='1.8'><circle cx='20' cy='20' r='10'/><ellipse cx='20' cy='20' rx='4.5' ry='10'/>" +
        "<path d='M10 20h20M12 14.5h16M12 25.5h16'/></g>"
      : "<text x='20' y='27' font-size='19' text-anchor='middle' fill='white' font-family='sans-serif'>" +
        firstCharacter(name).toUpperCase().replace(/[<&'"]/g, '') + '</text>';
    var svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 40'><rect width='40' height='40' rx='9' fill='" +
      fill + "'/>" + mark + '</svg>';
    return 'data:image/svg+xml;utf8,' + encodeURIComponent(svg);
  }

  function renderMenus() {
    var list = $('menus');
    list.textContent = '';
    state.menus.forEach(function (m) {
      var li = el('li', m.className === state.current ? 'selected' : '');
      li.setAttribute('role', 'option');
      li.appendChild(el('span', 'name', m.className));
      li.appendChild(el('span', 'badge', String(itemsOf(m.className).length)));
      li.title = m.className;
      li.onclick = function () { selectMenu(m.className); };
      li.oncontextmenu = function (e) { e.preventDefault(); menuPopup(m.className, e.clientX, e.clientY); };
      list.appendChild(li);
    });
  }

  function renderItems() {
    var grid = $('grid');
    grid.textContent = '';
    var searching = state.query !== '';
    state.shown = searching ? state.items.filter(function (it) { return matches(it, state.query); }) : itemsOf(state.current);
    if (state.selected >= state.shown.length) state.selected = state.shown.length - 1;
    $('menu-title').textContent = searching ? '搜索：' + state.query : (state.current || '没有分类');
    $('count').textContent = state.shown.length ? state.shown.length + ' 项' : '';
    $('empty').hidden = state.shown.length > 0;
    $('empty').querySelector('.empty-title').textContent = searching ? '没有找到匹配的项目' : '这里还没有项目';
    state.shown.forEach(function (item, index) {
      var tile = el('div', 'item' + (index === state.selected ? ' selected' : ''));
      tile.setAttribute('role', 'option');
      tile.title = item.name + '\n' + (item.route || '') + (item.exec || '');
      var img = el('img', 'icon' + (item.webpage === '1' ? ' web' : ''));
      img.alt = '';
      img.src = 'icons/icon-' + encodeURIComponent(item.icon) + '.png';
      img.onerror = function () { img.onerror = null; img.classList.add('missing'); img.src = letterIcon(item); };
      tile.appendChild(img);
      tile.appendChild(el('div', 'label', item.name));
      if (searching) tile.appendChild(el('div', 'where', item.className));
      tile.onclick = function () { select(index); };
      tile.ondblclick = function () { run(item); };
      tile.oncontextmenu = function (e) { e.preventDefault(); select(index); itemPopup(item, e.clientX, e.clientY); };
      grid.appendChild(tile);
    });
  }

  function render() {
    renderMenus();
    renderItems();
  }

  function select(index) {
    state.selected = index;
    var tiles = $('grid').children;
    for (var i = 0; i < tiles.length; i++) tiles[i].classList.toggle('selected', i === index);
    if (tiles[index]) tiles[index].scrollIntoView({ block: 'nearest' });
  }

  function selectMenu(name) {
    state.current = name;
    state.selected = -1;
    if (state.query) { state.query = ''; $('search').value = ''; }
    render();
  }

  // --- messages ---

  var toastTimer = 0;
  function toast(text, info) {
    var t = $('toast');
    t.textContent = text;
    t.className = info ? 'info' : '';
    t.hidden = false;
    clearTimeout(toastTimer);
    toastTimer = setTimeout(function () { t.hidden = true; }, 3500);
  }

  // --- dialogs and pop-up menus ---

  var dialogDone = null;

  // fields: [{name, label, value}]; onOk(values) returns true to close.
  function dialog(title, fields, okText, onOk, danger, message) {
    closePopup();
    $('dialog-title').textContent = title;
    var body = $('dialog-body');
    body.textContent = '';
    if (message) body.appendChild(el('p', '', message));
    fields.forEach(function (f) {
      var label = el('label', '', f.label);
      var input = el('input');
      input.name = f.name;
      input.value = f.value || '';
      if (f.placeholder) input.placeholder = f.placeholder;
      label.appendChild(input);
      body.appendChild(label);
    });
    $('dialog-ok').textContent = okText || '确定';
    $('dialog-ok').className = 'primary' + (danger ? ' danger' : '');
    $('dialog-layer').hidden = false;
    dialogDone = function () {
      var values = {};
      body.querySelectorAll('input').forEach(function (i) { values[i.name] = i.value.trim(); });
      if (onOk(values) !== false) closeDialog();
    };
    var first = body.querySelector('input');
    (first || $('dialog-ok')).focus();
  }

  function closeDialog() {
    $('dialog-layer').hidden = true;
    dialogDone = null;
    $('grid').focus();
  }

  function popup(entries, x, y) {
    var p = $('menu-popup');
    p.textContent = '';
    entries.forEach(function (e) {
      if (e === '-') { p.appendChild(el('hr')); return; }
      var b = el('button', e.danger ? 'danger' : '');
      b.type = 'button';
      b.appendChild(el('span', '', e.label));
      if (e.hint) b.appendChild(el('span', 'hint', e.hint));
      b.disabled = !!e.disabled;
      b.onclick = function () { closePopup(); e.run(); };
      p.appendChild(b);
    });
    p.hidden = false;
    var w = p.offsetWidth, h = p.offsetHeight;
    p.style.left = Math.min(x, window.innerWidth - w - 4) + 'px';
    p.style.top = Math.min(y, window.innerHeight - h - 4) + 'px';
  }

  function closePopup() { $('menu-popup').hidden = true; }

  // --- categories ---

  function menuNames() { return state.menus.map(function (m) { return m.className; }); }

  function checkMenuName(name, except) {
    if (!name) { toast('分类名称不能为空'); return false; }
    if (name !== except && menuNames().indexOf(name) >= 0) { toast('已有同名分类'); return false; }
    return true;
  }

  // Stores the order shown as ids 1, 2, 3, ...
  function renumber(names) {
    names.forEach(function (name, i) { write('modifyMenuID', { className: name, ID: String(i + 1) }); });
  }

  function addMenu() {
    dialog('新建分类', [{ name: 'name', label: '名称', placeholder: '例如：办公' }], '创建', function (v) {
      if (!checkMenuName(v.name)) return false;
      if (!write('addMenu', { ID: String(state.menus.length + 1), className: v.name }, '无法创建分类')) return false;
      renumber(menuNames().concat([v.name]));
      state.current = v.name;
      reload();
    });
  }

  function renameMenu(name) {
    dialog('重命名分类', [{ name: 'name', label: '新名称', value: name }], '保存', function (v) {
      if (v.name === name) return true;
      if (!checkMenuName(v.name, name)) return false;
      if (!write('renameMenu', { className: name, newName: v.name }, '无法重命名')) return false;
      if (state.current === name) state.current = v.name;
      reload();
    });
  }

  function moveMenu(name, step) {
    var names = menuNames();
    var i = names.indexOf(name), j = i + step;
    if (i < 0 || j < 0 || j >= names.length) return;
    names.splice(i, 1);
    names.splice(j, 0, name);
    renumber(names);
    reload();
  }

  function removeMenu(name) {
    var items = itemsOf(name);
    var message = items.length ? '分类“' + name + '”和其中的 ' + items.length + ' 个项目将被删除。' : '删除分类“' + name + '”？';
    dialog('删除分类', [], '删除', function () {
      write('removeMenu', { className: name, delIconStr: items.map(function (it) { return it.icon; }).join(',') });
      reload();
    }, true, message);
  }

  function menuPopup(name, x, y) {
    var i = menuNames().indexOf(name);
    popup([
      { label: '重命名', run: function () { renameMenu(name); } },
      { label: '上移', disabled: i <= 0, run: function () { moveMenu(name, -1); } },
      { label: '下移', disabled: i >= state.menus.length - 1, run: function () { moveMenu(name, 1); } },
      '-',
      { label: '删除分类', danger: true, run: function () { removeMenu(name); } }
    ], x, y);
  }

  // --- items ---

  // Icon numbers are never reused: a new one lies above every number in use.
  function nextIcon() {
    var top = 0;
    state.items.forEach(function (it) { var n = parseInt(it.icon, 10); if (n > top) top = n; });
    return String(top + 1);
  }

  function run(item) {
    try {
      call('Runtime', 'runItem', { route: item.route, exec: item.exec, param: item.param, webpage: item.webpage });
    } catch (e) {
      toast('无法启动：' + (e.message || e));
    }
  }

  function showFile(item) {
    try { call('Runtime', 'findFile', { name: item.name }); } catch (e) { toast(String(e.message || e)); }
  }

  // A web address is kept as its start (up to the last "/") and the rest.
  function splitAddress(address) {
    var start = address.indexOf('//');
    var slash = address.lastIndexOf('/');
    if (start < 0 || slash < start + 2) return { route: address, exec: '' };
    return { route: address.slice(0, slash + 1), exec: address.slice(slash + 1) };
  }

  function addItem(item, failure) {
    if (!state.current) { toast('请先新建一个分类'); return false; }
    var ok = write('addItem', {
      name: item.name, webpage: item.webpage, param: item.param || '', exec: item.exec || '',
      route: item.route || '', className: state.current, icon: nextIcon()
    }, failure);
    if (ok) reload();
    return ok;
  }

  function addWebPage() {
    dialog('添加网页', [
      { name: 'name', label: '名称', placeholder: '例如：新闻' },
      { name: 'address', label: '网址', placeholder: 'https://' }
    ], '添加', function (v) {
      if (!v.name || !v.address) { toast('名称和网址都要填写'); return false; }
      var parts = splitAddress(v.address);
      return addItem({ name: v.name, webpage: '1', route: parts.route, exec: parts.exec }, '添加失败：名称已存在或网址无效');
    });
  }

  function editItem(item) {
    var web = item.webpage === '1';
    var fields = web
      ? [{ name: 'name', label: '名称', value: item.name }, { name: 'address', label: '网址', value: item.route + item.exec }]
      : [{ name: 'name', label: '名称', value: item.name }, { name: 'route', label: '所在文件夹', value: item.route },
         { name: 'exec', label: '文件名', value: item.exec }, { name: 'param', label: '启动参数', value: item.param }];
    dialog('编辑项目', fields, '保存', function (v) {
      if (!v.name) { toast('名称不能为空'); return false; }
      var taken = state.items.some(function (it) { return it.name === v.name && it !== item; });
      if (taken) { toast('已有同名项目'); return false; }
      var parts = web ? splitAddress(v.address || '') : { route: v.route, exec: v.exec };
      write('modifyItem', { oldName: item.name, name: v.name, route: parts.route, exec: parts.exec, param: web ? '' : v.param });
      reload();
    });
  }

  function moveItem(item, menu) {
    write('modifyItemMenu', { name: item.name, className: menu });
    reload();
  }

  function removeItem(item) {
    dialog('删除项目', [], '删除', function () {
      write('removeItem', { name: item.name, icon: item.icon });
      reload();
    }, true, '从列表中删除“' + item.name + '”？文件本身不会被删除。');
  }

  function itemPopup(item, x, y) {
    var moveTargets = menuNames().filter(function (n) { return n !== item.className; });
    var entries = [
      { label: '打开', hint: 'Enter', run: function () { run(item); } },
      { label: '打开所在位置', disabled: item.webpage === '1', run: function () { showFile(item); } },
      '-',
      { label: '编辑…', hint: 'F2', run: function () { editItem(item); } }
    ];
    moveTargets.forEach(function (n) {
      entries.push({ label: '移到 ' + n, run: function () { moveItem(item, n); } });
    });
    entries.push('-', { label: '删除', hint: 'Del', danger: true, run: function () { removeItem(item); } });
    popup(entries, x, y);
  }

  // A dropped file arrives as an item description; it joins the selected category.
  window.vantrellDrop = function (description) {
    var name = description.name;
    addItem({
      name: name, webpage: '0', param: description.param, exec: description.exec, route: description.route
    }, '无法添加“' + name + '”');
  };

  // --- input ---

  function columns() {
    var grid = $('grid');
    var first = grid.children[0];
    if (!first) return 1;
    return Math.max(1, Math.round(grid.clientWidth / (first.offsetWidth + 6)));
  }

  function onGridKey(e) {
    var n = state.shown.length;
    var item = state.shown[state.selected];
    var step = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -columns(), ArrowDown: columns() }[e.key];
    if (step && n) {
      e.preventDefault();
      select(state.selected < 0 ? 0 : Math.min(n - 1, Math.max(0, state.selected + step)));
    } else if (e.key === 'Enter' && item) {
      run(item);
    } else if (e.key === 'Delete' && item) {
      removeItem(item);
    } else if (e.key === 'F2' && item) {
      editItem(item);
    }
  }

  function onKey(e) {
    if (e.key === 'Escape') {
      if (!$('dialog-layer').hidden) { closeDialog(); return; }
      if (!$('menu-popup').hidden) { closePopup(); return; }
      if (state.query) { $('search').value = ''; state.query = ''; render(); return; }
    }
    if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'f') {
      e.preventDefault();
      $('search').focus();
      $('search').select();
    }
  }

  // Dragging the title bar moves the window by the pointer's movement.
  function dragWindow() {
    var bar = $('titlebar');
    var dragging = false;
    bar.addEventListener('mousedown', function (e) {
      if (e.button !== 0 || e.target.closest('button, input')) return;
      dragging = true;
      e.preventDefault();
    });
    document.addEventListener('mousemove', function (e) {
      if (!dragging || (!e.movementX && !e.movementY)) return;
      try { call('Window', 'move', { movementX: String(e.movementX), movementY: String(e.movementY) }); } catch (err) { dragging = false; }
    });
    document.addEventListener('mouseup', function () { dragging = false; });
  }

  function windowCommand(fnName) {
    try { call('Window', fnName); } catch (e) { toast(String(e.message || e)); }
  }

  function start() {
    try {
      call('Window', 'init', { title: 'Vantrell', left: 'auto', top: 'auto', width: '760', height: '480' });
      call('Drag', 'registerCallback', { callback: 'vantrellDrop' });
    } catch (e) {
      toast(String(e.message || e));
    }
    dragWindow();
    $('btn-min').onclick = function () { windowCommand('min'); };
    $('btn-hide').onclick = function () { windowCommand('hide'); };
    $('btn-close').onclick = function () { windowCommand('close'); };
    $('btn-add-menu').onclick = addMenu;
    $('btn-add-web').onclick = addWebPage;
    $('search').oninput = function () { state.query = this.value.trim(); state.selected = -1; renderItems(); };
    $('search').onkeydown = function (e) {
      if (e.key === 'ArrowDown' || e.key === 'Enter') { e.preventDefault(); $('grid').focus(); if (state.selected < 0) select(0); }
    };
    $('grid').onkeydown = onGridKey;
    $('dialog').onsubmit = function (e) { e.preventDefault(); if (dialogDone) dialogDone(); };
    $('dialog-cancel').onclick = closeDialog;
    document.addEventListener('keydown', onKey);
    document.addEventListener('mousedown', function (e) { if (!e.target.closest('.popup')) closePopup(); });
    document.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    window.addEventListener('blur', closePopup);
    reload();
    $('grid').focus();
  }

  // For tests and the curious: the page's own operations.
  window.vantrell = { reload: reload, addItem: addItem, state: state, call: call, splitAddress: splitAddress,
                      addMenu: function (name) { return write('addMenu', { ID: String(state.menus.length + 1), className: name }); } };
  document.addEventListener('DOMContentLoaded', start);
})();
