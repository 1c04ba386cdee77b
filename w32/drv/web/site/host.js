// The page side of the browser program's driver (w32/drv/web): the picture on the canvas, the
// input, the stored working folder, the sound and printing. It runs inside the program's own
// script (emscripten's --pre-js), so it reaches the program's memory and file system directly.
var WebHost = (function () {
  'use strict';
  const WIDTH = 800, HEIGHT = 600;
  const FOLDER = '/tintamo';
  // The event kinds of drv/video.h.
  const MOUSE_MOVE = 1, MOUSE_DOWN = 2, MOUSE_UP = 3, KEY_DOWN = 4, KEY_UP = 5, FOCUS_GAINED = 7,
    FOCUS_LOST = 8, SUSPEND = 9;
  // Virtual-key codes of the keys that have no letter or digit.
  const KEYS = {
    Enter: 0x0d, ' ': 0x20, PageUp: 0x21, PageDown: 0x22, End: 0x23, Home: 0x24, ArrowLeft: 0x25,
    ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28, Escape: 0x1b, Tab: 0x09, Backspace: 0x08,
    Delete: 0x2e, Shift: 0x10, Control: 0x11, Alt: 0x12,
  };
  const TYPED = {Enter: 13, Tab: 9, Backspace: 8, Escape: 27};

  const host = {folder: FOLDER};
  let canvas = null, context = null, image = null, pixels = null;
  const events = [];
  let wakeUp = null;
  // Those waiting for the program to have stored its pages (storePages), and whether its window shows.
  let storeWaiters = [], shown = false;
  let gestured = false, fullscreenWanted = false;
  // The program is told it is active only once sound may play: the first gesture activates it.
  let active = false;
  // The program has ended (end()): the page stays.
  let ended = false;

  function push(type, x, y, button, vk, ch, alt) {
    events.push([type, x | 0, y | 0, button | 0, vk | 0, ch | 0, alt ? 1 : 0]);
    if (type === MOUSE_DOWN || type === KEY_DOWN) storeAfterInput = true;
    if (type === MOUSE_DOWN || type === MOUSE_UP) pressed = type === MOUSE_DOWN;
    host.wake();
  }

  // A press or a key may colour, clear or turn the page: once the program has done what it asked
  // and waits for input again (a fill or a clear has ended), it stores its pages as when the page
  // is hidden, so that the colouring is in IndexedDB while the page lives, whatever the browser
  // does with a going page. The program writes only what changed since its last store. Not while
  // a button is held: the store would come between its press and its release.
  let storeAfterInput = false, pressed = false;
  function storeWhenIdle() {
    if (!storeAfterInput || pressed || leaving || ended || !shown) return;
    storeAfterInput = false;
    push(SUSPEND);
  }

  function setActive(on) {
    if (on === active || (on && !gestured)) return;
    active = on;
    push(on ? FOCUS_GAINED : FOCUS_LOST);
  }

  // The first click, touch or key of the visit: sound may start, the page may go full screen.
  function gesture() {
    if (gestured) return;
    gestured = true;
    const ctx = audioContext();
    if (ctx && ctx.state !== 'running') ctx.resume();
    if (fullscreenWanted && document.fullscreenEnabled && !document.fullscreenElement)
      document.documentElement.requestFullscreen().catch(() => {});
    setActive(!document.hidden);
  }

  // The picture as large as the window holds it at its shape, by fractions, its box on whole
  // device pixels: the browser then shows each device pixel as the picture pixel under its centre
  // (nearest neighbour, tintamo.css), as the desktop program scales. Black bars around it, one of
  // them at least MENU_ROOM for Undo, Redo and the menu: beside the picture in a window at least
  // as wide as 4:3 (their column, tintamo.css), below it in a taller one. The picture is centred
  // where that leaves the bar, else moved away from the bar, and made smaller only where the
  // window has no room for it (an exact 4:3 window).
  const MENU_ROOM = 52;  // CSS px of bar the menu's 44 px buttons need, with their margin
  let shownBox = {left: 0, top: 0, width: WIDTH, height: HEIGHT, ratio: 1};
  function pictureBox() {
    const ratio = window.devicePixelRatio || 1;
    // In whole CSS px where those are whole device pixels: Chromium shows a picture placed or
    // sized on half a CSS px a device pixel off.
    const unit = Number.isInteger(ratio) ? ratio : 1;
    const roomW = Math.floor(window.innerWidth * ratio / unit), roomH = Math.floor(window.innerHeight * ratio / unit);
    const beside = window.matchMedia ? window.matchMedia('(min-aspect-ratio: 4/3)').matches :
      window.innerWidth * HEIGHT >= window.innerHeight * WIDTH;
    const bar = Math.ceil(MENU_ROOM * ratio / unit);
    const fitW = beside ? roomW - bar : roomW, fitH = beside ? roomH : roomH - bar;
    let w = fitW, h = Math.floor(fitW * HEIGHT / WIDTH);
    if (h > fitH) h = fitH, w = Math.floor(fitH * WIDTH / HEIGHT);
    w = Math.max(w, 1), h = Math.max(h, 1);
    const place = (room, size, barHere) => Math.max(0, Math.min(Math.floor((room - size) / 2), barHere ? room - bar - size : room));
    return {left: place(roomW, w, beside) * unit, top: place(roomH, h, !beside) * unit, width: w * unit, height: h * unit, ratio};
  }

  function layout() {
    const box = shownBox = pictureBox();
    canvas.style.left = box.left / box.ratio + 'px';
    canvas.style.top = box.top / box.ratio + 'px';
    canvas.style.width = box.width / box.ratio + 'px';
    canvas.style.height = box.height / box.ratio + 'px';
    // Once the program has ended its buttons go: the ended page has its own.
    const menu = document.getElementById('menu');
    if (menu) menu.hidden = ended;
  }

  // Again when the window's size, its turn or its pixel ratio (zoom, another screen) changes.
  function followLayout() {
    window.addEventListener('resize', layout);
    window.addEventListener('orientationchange', layout);
    const watchRatio = () => {
      const query = window.matchMedia && window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
      if (!query || !query.addEventListener) return;
      query.addEventListener('change', () => {
        layout();
        watchRatio();
      }, {once: true});
    };
    watchRatio();
  }

  // The picture pixel shown under the pointer: the one under the centre of its device pixel, in
  // 16.16 fixed point as the desktop program and the browsers' nearest neighbour take it. From a
  // press to its release, through the layout of the press: the first touch may take the page to
  // full screen and so move the picture before its own release.
  let pressLayout = null;
  function picturePoint(e) {
    const {r, box} = pressLayout || {r: canvas.getBoundingClientRect(), box: shownBox};
    const shown = (client, start, size, picture) => {
      const device = Math.floor((client - start) * box.ratio + 1e-6);
      const step = Math.floor(picture * 65536 / size);
      const v = Math.floor((Math.floor(step / 2) + step * device) / 65536);
      return Math.min(Math.max(v, 0), picture - 1);
    };
    return [shown(e.clientX, r.left, box.width, WIDTH), shown(e.clientY, r.top, box.height, HEIGHT)];
  }

  // Touch and pen are the left button; of several fingers only the first counts.
  function pointerButton(e) {
    if (e.pointerType !== 'mouse') return 1;
    return e.button === 2 ? 3 : e.button === 1 ? 2 : 1;
  }

  function virtualKey(e) {
    if (/^Key[A-Z]$/.test(e.code)) return e.code.charCodeAt(3);
    if (/^Digit[0-9]$/.test(e.code)) return e.code.charCodeAt(5);
    const f = /^F([1-9]|1[0-2])$/.exec(e.key);
    if (f) return 0x6f + Number(f[1]);
    return KEYS[e.key] || 0;
  }

  function typedChar(e) {
    if (e.ctrlKey || e.metaKey) return 0;
    if (e.key.length === 1 && e.key.charCodeAt(0) < 256) return e.key.charCodeAt(0);
    return TYPED[e.key] || 0;
  }

  function listen() {
    const down = (e) => {
      e.preventDefault();
      gesture();
      if (!e.isPrimary) return;
      if (e.target === canvas) canvas.setPointerCapture(e.pointerId);
      pressLayout = {r: canvas.getBoundingClientRect(), box: shownBox};
      const [x, y] = picturePoint(e);
      push(MOUSE_MOVE, x, y);
      push(MOUSE_DOWN, x, y, pointerButton(e));
    };
    canvas.addEventListener('pointerdown', down);
    canvas.addEventListener('pointermove', (e) => {
      if (!e.isPrimary) return;
      const [x, y] = picturePoint(e);
      push(MOUSE_MOVE, x, y);
    });
    const up = (e) => {
      if (!e.isPrimary) return;
      const [x, y] = picturePoint(e);
      pressLayout = null;
      push(MOUSE_UP, x, y, pointerButton(e));
    };
    canvas.addEventListener('pointerup', up);
    canvas.addEventListener('pointercancel', up);
    // A press in the bars beside the picture is one on the nearest point of its frame's edge,
    // where nothing answers a click: for a switch, a tap anywhere counts.
    const stage = canvas.parentElement;
    const beside = (handler) => (e) => e.target === stage && handler(e);
    stage.addEventListener('pointerdown', beside(down));
    stage.addEventListener('pointerup', beside(up));
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    const key = (type) => (e) => {
      // Keys typed in the menu, one of its dialogs or a box of the page stay there.
      if (e.target.closest && e.target.closest('#menu, dialog, #ended, #storage-note, #failed')) return;
      const vk = virtualKey(e);
      if (!vk) return;
      e.preventDefault();
      if (type === KEY_DOWN) gesture();
      push(type, 0, 0, 0, vk, type === KEY_DOWN ? typedChar(e) : 0, e.altKey);
    };
    window.addEventListener('keydown', key(KEY_DOWN));
    window.addEventListener('keyup', key(KEY_UP));
    // A hidden page may be closed, frozen or killed without another word: the program stores its
    // pages once each time the page goes, before the page hands the thread back.
    let suspended = false;
    const going = () => {
      if (!suspended) push(SUSPEND);
      suspended = true;
      leave();
    };
    document.addEventListener('visibilitychange', () => {
      setActive(!document.hidden);
      if (document.hidden) going();
      else suspended = false;
    });
    window.addEventListener('pagehide', going);
    window.addEventListener('pageshow', () => (suspended = document.hidden));
    window.addEventListener('blur', () => setActive(false));
    window.addEventListener('focus', () => setActive(!document.hidden));
  }

  // A page file (a bitmap of 1 or 8 bits with its palette, rows from the bottom) as a PNG; a file
  // that is not one (cut, damaged) is refused with a DamagedPage error before anything is drawn.
  const PAGE_HEADERS = 54, LARGEST_SIDE = 4096;
  function damaged(why) {
    return Object.assign(new Error(why), {name: 'DamagedPage'});
  }
  function pagePicture(bytes) {
    if (bytes.length < PAGE_HEADERS) return Promise.reject(damaged('shorter than its headers'));
    const v = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const off = v.getUint32(10, true), headerSize = v.getUint32(14, true);
    const w = v.getInt32(18, true), h = v.getInt32(22, true), bits = v.getUint16(28, true);
    const palette = 14 + headerSize, stride = Math.ceil(w * bits / 32) * 4;
    if ((bits !== 1 && bits !== 8) || w <= 0 || h <= 0 || w > LARGEST_SIDE || h > LARGEST_SIDE ||
        palette + 4 * (1 << bits) > bytes.length || off + stride * h > bytes.length)
      return Promise.reject(damaged('not a whole page'));
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    const ctx = c.getContext('2d');
    const data = ctx.createImageData(w, h);
    for (let y = 0; y < h; y++) {
      const row = off + (h - 1 - y) * stride;
      for (let x = 0; x < w; x++) {
        const i = bits === 8 ? bytes[row + x] : (bytes[row + (x >> 3)] >> (7 - (x & 7))) & 1;
        const p = palette + 4 * i, o = 4 * (y * w + x);
        data.data.set([bytes[p + 2], bytes[p + 1], bytes[p], 255], o);
      }
    }
    ctx.putImageData(data, 0, 0);
    return new Promise((resolve) => c.toBlob(resolve, 'image/png'));
  }
  host.pagePicture = pagePicture;

  // Every page of the working folder as a picture of its own, "Tintamo <page>.png", the colouring
  // on the screen stored first.
  // A damaged page is left out, and the menu says which.
  host.downloadPictures = async function () {
    await host.storePages();
    const names = FS.readdir(FOLDER).filter((n) => /\.tn7$/i.test(n)).sort();
    const left = [];
    let saved = 0;
    for (const name of names) {
      let blob;
      try {
        blob = await pagePicture(FS.readFile(FOLDER + '/' + name));
      } catch (e) {
        if (e.name !== 'DamagedPage') throw e;
        left.push(name);
        continue;
      }
      saved++;
      const a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = 'Tintamo ' + name.replace(/\.tn7$/i, '') + '.png';
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    }
    sayInMenu(left.length ? WebWords.t('damaged-left-out').replace('%s', left.join(', ')) : '');
    return saved;
  };

  function sayInMenu(text) {
    const note = document.getElementById('menu-note');
    if (note) note.textContent = text;
  }

  function listenToMenu() {
    const open = document.getElementById('menu-open'), items = document.getElementById('menu-items');
    if (!open || !items) return;
    open.addEventListener('click', () => (items.hidden = !items.hidden));
    document.getElementById('download-pictures').addEventListener('click', () => {
      items.hidden = true;
      host.downloadPictures();
    });
  }

  // Undo and Redo beside the picture press Ctrl+Z and Ctrl+Y, held a moment as a key is, so that
  // the program does what it does for the keys.
  const VK_CONTROL = 0x11, KEY_HELD_MS = 100;
  function listenToUndo() {
    const keys = {undo: 0x5a, redo: 0x59};
    for (const id in keys) {
      const button = document.getElementById(id), vk = keys[id];
      if (!button) continue;
      button.addEventListener('click', () => {
        button.blur();  // the keys go to the program again
        gesture();
        push(KEY_DOWN, 0, 0, 0, VK_CONTROL);
        push(KEY_DOWN, 0, 0, 0, vk);
        setTimeout(() => {
          push(KEY_UP, 0, 0, 0, vk);
          push(KEY_UP, 0, 0, 0, VK_CONTROL);
        }, KEY_HELD_MS);
      });
    }
  }

  host.open = function () {
    if (canvas) return true;
    canvas = document.getElementById('screen');
    if (!canvas) return false;
    context = canvas.getContext('2d');
    image = context.createImageData(WIDTH, HEIGHT);
    pixels = new Uint32Array(image.data.buffer);
    pixels.fill(0xff000000);
    layout();
    followLayout();
    listen();
    listenToMenu();
    listenToUndo();
    // Inactive until the first gesture: the music starts with it, from the beginning.
    push(FOCUS_LOST);
    return true;
  };

  host.show = function (visible) {
    if (canvas) canvas.style.visibility = visible ? 'visible' : 'hidden';
    shown = visible;
    if (!shown) storeDone();
  };

  function storeDone() {
    for (const resolve of storeWaiters.splice(0)) resolve();
  }

  // The program stores its pages as when the page is hidden; resolves once it waits for input
  // again (the store is then in IndexedDB), at once when it shows no window (not started or ended).
  host.storePages = function () {
    if (!shown) return Promise.resolve();
    return new Promise((resolve) => {
      storeWaiters.push(resolve);
      push(SUSPEND);
    });
  };

  // The program has ended: the page says so beside the hidden canvas, and its button loads the site
  // again once the pages are in IndexedDB.
  const STORE_RETRY_MS = 1000;
  host.end = function () {
    if (ended) return;
    ended = true;
    host.show(false);
    leaving = false;
    flushWhenLeft = null;
    const page = document.getElementById('ended'), again = document.getElementById('colour-again');
    if (!page || !again) return;
    if (!host.lockHeld) document.getElementById('ended-line').textContent = WebWords.t('other-tab');
    page.hidden = false;
    if (canvas) layout();
    again.addEventListener('click', () => location.reload());
    tellWhetherKept(again);
  };

  // While the stores are refused the ended page says the pictures could not be kept and offers
  // them as a download; it goes on trying, and once they are in says so and lets the child colour
  // again (a new run before would start from the pages as they were last kept).
  async function tellWhetherKept(again) {
    const line = document.getElementById('ended-line'), download = document.getElementById('ended-download');
    const said = line.textContent;
    if (!(await storesSettled() && await store())) {
      line.textContent = WebWords.t('ended-not-kept');
      if (download) {
        download.hidden = false;
        download.onclick = () => host.downloadPictures();
      }
      await keepPages();
      line.textContent = said;
      if (download) download.hidden = true;
    }
    again.disabled = false;
    again.focus();
  }

  // Resolves once every store issued has reached IndexedDB and nothing is left to store.
  async function keepPages() {
    while (!(await storesSettled() && await store())) await new Promise((resolve) => setTimeout(resolve, STORE_RETRY_MS));
  }

  // An empty transaction of the folder's store: it completes only after those issued before it.
  function storesSettled() {
    return new Promise((resolve) => folderDB((err, db) => {
      if (err) return resolve(false);
      try {
        const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        transaction.oncomplete = () => resolve(true);
        transaction.onabort = () => resolve(false);
        if (transaction.commit) transaction.commit();
      } catch (e) {
        resolve(false);
      }
    }));
  }

  host.setFullscreen = function (on) {
    fullscreenWanted = on;
    if (!on && document.fullscreenElement) document.exitFullscreen().catch(() => {});
  };

  // Pixels 0x00RRGGBB at base (in 32-bit words) into the canvas's RGBA bytes.
  host.present = function (base, stride, x, y, w, h) {
    const src = HEAPU32;
    for (let row = y; row < y + h; row++) {
      const from = base + row * stride + x, to = row * WIDTH + x;
      for (let i = 0; i < w; i++) {
        const v = src[from + i];
        pixels[to + i] = 0xff000000 | (v & 0xff) << 16 | (v & 0xff00) | (v >>> 16) & 0xff;
      }
    }
    context.putImageData(image, 0, 0, x, y, w, h);
  };

  host.poll = function (fields) {
    const event = events.shift();
    if (!event) return false;
    HEAP32.set(event, fields);
    return true;
  };

  // The page is going (closed, reloaded, hidden): it may get no other turn. From here until the
  // program waits for input again, its waits end at once and its flushes answer at once; what
  // they flush goes to IndexedDB in one transaction when the program waits for input, before the
  // page hands the thread back. IndexedDB finishes a committed transaction without the page, but
  // one queued behind another may be lost with it.
  let leaving = false;
  let waiting = null;  // ends the program's wait
  let flushWhenLeft = null;  // the mount of the flushes made while the page goes
  const flushesWaiting = new Set();
  function leave() {
    if (ended) return;  // nothing waits or flushes any more
    leaving = true;
    if (waiting) waiting();
    for (const answer of [...flushesWaiting]) answer(null);
  }

  function left() {
    leaving = false;
    if (!flushWhenLeft) return;
    issueFlush(flushWhenLeft, () => {});
    flushWhenLeft = null;
  }

  // A turn for the page: until ms pass (-1: no limit), or, when wakeable, an event comes or
  // wake() is called. 0 ms is one turn without the few milliseconds a timeout costs.
  const turns = new MessageChannel();
  const turnsWaiting = [];
  turns.port1.onmessage = () => turnsWaiting.shift()();
  host.wait = function (ms, wakeable) {
    if (wakeable && !events.length) storeDone();
    if (wakeable && !events.length) storeWhenIdle();
    if (wakeable && events.length) return Promise.resolve();
    if (leaving) {
      if (!wakeable) return Promise.resolve();
      left();  // the program has done what the going asked of it
    }
    return new Promise((resolve) => {
      let timer = null, over = false;
      const done = () => {
        if (over) return;
        over = true;
        if (timer !== null) clearTimeout(timer);
        if (wakeUp === done) wakeUp = null;
        if (waiting === done) waiting = null;
        resolve();
      };
      waiting = done;
      if (wakeable) wakeUp = done;
      if (ms === 0) {
        turnsWaiting.push(done);
        turns.port2.postMessage(0);
      } else if (ms > 0) {
        timer = setTimeout(done, ms);
      }
    });
  };

  host.wake = function () {
    if (wakeUp) wakeUp();
  };

  const cursors = {};
  function imageCursor(name, w, h, hotX, hotY, base) {
    if (cursors[name]) return cursors[name];
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    const ctx = c.getContext('2d');
    const data = ctx.createImageData(w, h);
    const out = new Uint32Array(data.data.buffer);
    for (let i = 0; i < w * h; i++) {
      const v = HEAPU32[base + i];  // 0xAARRGGBB
      out[i] = (v & 0xff000000) | (v & 0xff) << 16 | (v & 0xff00) | (v >>> 16) & 0xff;
    }
    ctx.putImageData(data, 0, 0);
    return (cursors[name] = 'url(' + c.toDataURL() + ') ' + hotX + ' ' + hotY + ', default');
  }

  // The kinds of drv/video.h: none, arrow, wait, image.
  host.setCursor = function (kind, name, w, h, hotX, hotY, base) {
    if (!canvas) return;
    let css = 'default', shown = 'arrow';
    if (kind === 0) css = shown = 'none';
    else if (kind === 2) css = shown = 'wait';
    else if (kind === 3 && base) css = imageCursor(name, w, h, hotX, hotY, base), shown = name;
    canvas.style.cursor = css;
    canvas.dataset.cursor = shown;
  };

  // The working folder: IndexedDB under FOLDER (emscripten's IDBFS layout, which reads it in),
  // seeded with the fresh files on the first visit (a file once stored is never replaced by a
  // fresh one). A flush of a file or of the folder (fsync) stores every change since the last one
  // in one IndexedDB transaction: a page replaced by a rename is its old or its new bytes,
  // whatever happens to the tab meanwhile.
  // What IndexedDB holds, as far as this page knows: path -> the node and time it was stored from.
  const held = new Map();

  function folderNow(root) {
    const now = new Map();
    const look = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name, node = FS.lookupPath(path).node;
        now.set(path, node.id + ':' + FS.stat(path).mtime.getTime());
        if (FS.isDir(node.mode)) look(path);
      }
    };
    look(root);
    return now;
  }

  function flushFolder(mount, callback) {
    if (!leaving) return issueFlush(mount, callback);
    flushWhenLeft = mount;
    callback(null);
  }

  // The folder's IndexedDB connection. One the browser has closed (the site's data cleared while
  // the page lives) is opened again at the next use, into a database that may hold nothing of
  // the folder: every file is stored again then.
  function folderDB(callback) {
    IDBFS.getDB(FOLDER, (err, db) => {
      if (err || !db) return callback(err || new Error('IndexedDB is not open to the site'));
      if (!db.tintamoWatched) {
        db.tintamoWatched = true;
        const forget = () => {
          if (IDBFS.dbs[FOLDER] === db) delete IDBFS.dbs[FOLDER];
          held.clear();
        };
        db.addEventListener('close', forget);
        db.addEventListener('versionchange', () => (db.close(), forget()));
        db.forget = forget;
      }
      callback(null, db);
    });
  }

  // Issues the transaction of the changes at once (no read of what is stored first) and commits
  // it; callback(error) when it is done. A connection found closed is opened again, once.
  function issueFlush(mount, callback, reopened) {
    const now = folderNow(mount.mountpoint);
    const written = [...now.keys()].filter((path) => held.get(path) !== now.get(path));
    const removed = [...held.keys()].filter((path) => !now.has(path));
    if (!written.length && !removed.length) return callback(null);
    folderDB((err, db) => {
      if (err) return callback(err);
      let transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        const files = transaction.objectStore(IDBFS.DB_STORE_NAME);
        for (const path of written) {
          IDBFS.loadLocalEntry(path, (e, entry) => {
            if (e) throw e;
            files.put(entry, path);
          });
        }
        for (const path of removed) files.delete(path);
      } catch (e) {
        if (transaction) transaction.abort();
        if (e.name === 'InvalidStateError' && !reopened) {
          db.forget();
          return issueFlush(mount, callback, true);
        }
        return callback(e);
      }
      for (const path of written) held.set(path, now.get(path));
      for (const path of removed) held.delete(path);
      const answer = (error) => {
        if (!flushesWaiting.delete(answer)) return;
        callback(error);
      };
      flushesWaiting.add(answer);
      transaction.oncomplete = () => answer(null);
      transaction.onabort = () => {
        // Stored again by the next flush, unless changed since.
        for (const path of written) if (held.get(path) === now.get(path)) held.delete(path);
        for (const path of removed) if (!held.has(path)) held.set(path, null);
        answer(transaction.error || new Error('the store was aborted'));
      };
      if (transaction.commit) transaction.commit();
    });
  }

  // IDBFS, with the flushes above: made at the mount, as emscripten defines IDBFS after this script.
  function folderFileSystem() {
    return Object.assign(Object.create(IDBFS), {
      syncfs(mount, populate, callback) {
        if (!populate) return flushFolder(mount, callback);
        IDBFS.syncfs(mount, true, (err) => {
          held.clear();
          if (!err) folderNow(mount.mountpoint).forEach((state, path) => held.set(path, state));
          callback(err);
        });
      },
    });
  }

  function store() {
    return new Promise((resolve) => FS.syncfs(false, (err) => resolve(!err)));
  }
  host.store = store;

  async function seedFolder() {
    const response = await fetch('files/files.json');
    if (!response.ok) throw new Error('files/files.json: ' + response.status);
    for (const name of await response.json()) {
      const path = FOLDER + '/' + name;
      if (FS.analyzePath(path).exists) continue;
      const file = await fetch('files/' + encodeURIComponent(name));
      if (!file.ok) throw new Error(name + ': ' + file.status);
      FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
    }
    if (!await store()) throw new Error('the fresh files could not be stored');
  }

  // The program's resources in a language other than English, fetched while the program is; null
  // when they cannot be had (the program then shows each in English).
  const languageFiles = new Map();
  function languageFile(code) {
    if (code === 'en') return Promise.resolve(null);
    if (!languageFiles.has(code)) {
      languageFiles.set(code, fetch('lang/' + code + '.bin').then((response) => {
        if (!response.ok) throw new Error(response.status);
        return response.arrayBuffer();
      }).catch((e) => {
        console.error('tintamo: the ' + code + ' resources are missing, English is shown:', e);
        return null;
      }));
    }
    return languageFiles.get(code);
  }
  languageFile(WebWords.choose(''));
  // Where the program reads them (kernel32/entry.cpp).
  const LANGUAGE_RESOURCES = '/language.bin';

  host.mountFolder = function () {
    FS.mkdir(FOLDER);
    FS.mount(folderFileSystem(), {}, FOLDER);
    addRunDependency('tintamo-folder');
    FS.syncfs(true, (err) => {
      if (err) {
        console.error('tintamo: the stored folder cannot be read', err);
        storageRefused();
      }
      WebImport.applyPending();
      seedFolder().catch((e) => console.error('tintamo: the fresh files are missing:', e)).then(() => {
        FS.chdir(FOLDER);
        WebWords.apply(WebSettings.language());
        return languageFile(WebWords.lang);
      }).then((resources) => {
        if (resources) FS.writeFile(LANGUAGE_RESOURCES, new Uint8Array(resources));
        removeRunDependency('tintamo-folder');
      });
    });
  };

  // Sound: one AudioContext, the effect channel and the synth each on a bus of its own.
  let audio = null;
  const buses = {};
  function audioContext() {
    if (audio) return audio;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return null;
    audio = new Context({latencyHint: 'interactive'});
    for (const name of ['effects', 'music']) {
      buses[name] = audio.createGain();
      buses[name].connect(audio.destination);
    }
    return audio;
  }
  // The bus named, for a listener of the page's own (its tests).
  host.audioBus = (name) => (audioContext(), buses[name]);

  // The effect channel: a clip replaces the one that sounds, which fades out over 2 ms.
  const FADE_S = 0.002;
  const clips = new Map();
  let effect = null;
  function clipBuffer(ctx, key, data, frames, rate, channels, bits) {
    let buffer = clips.get(key);
    if (buffer) return buffer;
    buffer = ctx.createBuffer(channels, frames, rate);
    const view = new DataView(HEAPU8.buffer);
    for (let c = 0; c < channels; c++) {
      const out = buffer.getChannelData(c);
      for (let i = 0; i < frames; i++) {
        const at = i * channels + c;
        out[i] = bits === 8 ? (HEAPU8[data + at] - 128) / 128 : view.getInt16(data + 2 * at, true) / 32768;
      }
    }
    clips.set(key, buffer);
    return buffer;
  }

  host.stopEffect = function () {
    if (!effect) return;
    const t = audio.currentTime;
    effect.gain.gain.setValueAtTime(1, t);
    effect.gain.gain.linearRampToValueAtTime(0, t + FADE_S);
    effect.source.stop(t + FADE_S);
    effect = null;
  };

  host.playEffect = function (key, data, frames, rate, channels, bits, loop) {
    const ctx = audioContext();
    if (!ctx) return false;
    host.stopEffect();
    const source = ctx.createBufferSource();
    source.buffer = clipBuffer(ctx, key, data, frames, rate, channels, bits);
    source.loop = loop;
    const gain = ctx.createGain();
    source.connect(gain);
    gain.connect(buses.effects);
    source.start();
    effect = {source, gain};
    source.onended = () => {
      if (effect && effect.source === source) effect = null;
    };
    return true;
  };

  // The synth: js-synthesizer's FluidSynth in an AudioWorklet of its own (music-worklet.js) with
  // the TimGM6mb sound font, loaded at the first open. Each message goes with the audio-clock time
  // at which it is to sound: that of its timer tick, when the tick was due, SCHEDULE_AHEAD_MS on,
  // so that the song keeps its time however late the busy page runs the tick (its timer comes
  // every 4 ms or so, and up to 25 ms apart during a fill here; slower machines stall longer).
  // Until the synth is in, and while the context is held (no gesture yet), notes are dropped and
  // the other messages kept, so that nothing sounds late in a heap.
  const SCHEDULE_AHEAD_MS = 50, STALE_STAMP_S = 0.25;
  let synth = null, synthLoading = null;
  const synthPending = [];
  let outbox = [], lastTime = 0;

  async function loadSynth() {
    const ctx = audioContext();
    await ctx.audioWorklet.addModule('synth/libfluidsynth-2.4.6.js');
    await ctx.audioWorklet.addModule('synth/js-synthesizer.worklet.min.js');
    await ctx.audioWorklet.addModule('music-worklet.js');
    const node = new AudioWorkletNode(ctx, 'tintamo-music', {numberOfInputs: 0, outputChannelCount: [2]});
    node.connect(buses.music);
    const response = await fetch('synth/TimGM6mb.sf2');
    if (!response.ok) throw new Error('synth/TimGM6mb.sf2: ' + response.status);
    const font = await response.arrayBuffer();
    await new Promise((resolve, reject) => {
      node.port.onmessage = (e) => (e.data.ready ? resolve() : reject(new Error(e.data.error)));
      node.port.postMessage({font}, [font]);
    });
    synth = node;
    const now = performance.now();
    for (const msg of synthPending.splice(0)) send(msg, now);
  }

  // The audio-clock time (s) of the page's time ms (performance.now()) on the timeline the audio
  // thread renders: the output's time stamp plus what the output keeps buffered. A stamp from
  // before the context stood still (suspended, not yet resumed) is far off: then the time the
  // thread has rendered up to, which runs ahead in bursts of the output's buffer.
  function renderTime(ms) {
    const rough = audio.currentTime + (ms - performance.now()) / 1000;
    const stamp = audio.getOutputTimestamp && audio.getOutputTimestamp();
    if (!stamp || !stamp.performanceTime) return rough;
    const exact = stamp.contextTime + (ms - stamp.performanceTime) / 1000 + (audio.baseLatency || 0) +
      (audio.outputLatency || 0);
    return Math.abs(exact - rough) < STALE_STAMP_S ? exact : rough;
  }

  // Messages go out together once the page's turn is over; never earlier than one sent before.
  function send(msg, due) {
    lastTime = Math.max(lastTime, renderTime(due + SCHEDULE_AHEAD_MS));
    if (!outbox.length) queueMicrotask(flush);
    outbox.push(lastTime, msg);
  }

  function flush() {
    if (outbox.length) synth.port.postMessage({messages: outbox});
    outbox = [];
  }

  host.synthAvailable = function () {
    const ctx = audioContext();
    return !!(ctx && ctx.audioWorklet);
  };

  host.synthOpen = function () {
    if (!host.synthAvailable()) return false;
    if (!synthLoading) {
      synthLoading = loadSynth().catch((e) => {
        console.error('tintamo: no music:', e);
        synthLoading = null;
      });
    }
    return true;
  };

  // due: the page's time at which the message is to sound.
  host.synthMessage = function (msg, due) {
    const note = (msg & 0xe0) === 0x80;
    if (synth && audio.state === 'running') send(msg, due);
    else if (!note) synthPending.push(msg);
  };

  // At once, after the messages sent before it; the notes still waiting are dropped.
  host.synthReset = function () {
    synthPending.length = 0;
    if (!synth) return;
    flush();
    synth.port.postMessage({reset: true});
    lastTime = 0;
  };
  host.synthClose = host.synthReset;

  // The multimedia timers run between the program's turns, every millisecond the page allows.
  let timerClock = null;
  host.timersRunning = function (on) {
    if (on && timerClock === null) timerClock = setInterval(() => _web_run_timers(performance.now()), 1);
    else if (!on && timerClock !== null) clearInterval(timerClock), timerClock = null;
  };

  // A lock of the site's tabs, held until this tab goes; false when another tab holds it.
  // Without Web Locks (an old browser), or where the browser refuses them (its settings let the
  // site keep nothing), every tab runs.
  host.lockHeld = false;
  host.holdLock = function (name) {
    if (!navigator.locks) return Promise.resolve(host.lockHeld = true);
    return new Promise((resolve) => {
      navigator.locks.request(name, {ifAvailable: true}, (lock) => {
        host.lockHeld = !!lock;
        resolve(!!lock);
        return lock ? new Promise(() => {}) : undefined;
      }).catch(() => {
        storageRefused();
        resolve(host.lockHeld = true);
      });
    });
  };

  // The browser keeps nothing for the site (its settings block site data): the child may colour
  // all the same, and the page says, once, in a box of its own that nothing is kept.
  host.storageBlocked = false;
  function storageRefused() {
    if (host.storageBlocked) return;
    host.storageBlocked = true;
    const note = document.getElementById('storage-note'), ok = document.getElementById('storage-note-ok');
    if (!note || !ok) return;
    note.hidden = false;
    ok.addEventListener('click', () => (note.hidden = true), {once: true});
    ok.focus();
  }

  // The sheet of tintamo.css's @page, A4.
  const SHEET_MM = {width: 210, height: 297}, MM_PER_INCH = 25.4;
  // Printing: the page into a print-only canvas (shown instead of the screen when printing),
  // then the browser's print dialog.
  host.print = function (base, stride, w, h, dpi, title) {
    const sheet = document.getElementById('print-page');
    if (!sheet) return false;
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    // In mm, never past the sheet: 3508 px at 300 dpi are a hair over 297 mm, which some browsers
    // print on a second sheet.
    c.style.width = Math.min(w / dpi * MM_PER_INCH, SHEET_MM.width) + 'mm';
    c.style.height = Math.min(h / dpi * MM_PER_INCH, SHEET_MM.height) + 'mm';
    const ctx = c.getContext('2d');
    const data = ctx.createImageData(w, h);
    const out = new Uint32Array(data.data.buffer);
    for (let row = 0; row < h; row++) {
      for (let i = 0; i < w; i++) {
        const v = HEAPU32[base + row * stride + i];
        out[row * w + i] = 0xff000000 | (v & 0xff) << 16 | (v & 0xff00) | (v >>> 16) & 0xff;
      }
    }
    ctx.putImageData(data, 0, 0);
    sheet.replaceChildren(c);
    const shown = document.title;
    document.title = title;
    window.print();
    document.title = shown;
    return true;
  };

  return host;
})();

Module['preRun'] = (Module['preRun'] || []).concat([() => {
  ENV.LANGUAGE = WebWords.languageList();
  WebHost.mountFolder();
}]);
// A program that cannot start (its wasm did not arrive or does not fit its script) says so.
Module['onAbort'] = () => typeof tintamoFailed === 'function' && tintamoFailed();
