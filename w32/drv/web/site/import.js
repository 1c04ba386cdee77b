// "Put a page of your own": a parent's or teacher's line drawing in place of one of the six
// pages. The browser decodes the drawing at the size the page tool asks for; the tool's own
// placing, checks and cleaning, compiled into the program (tools/page/web_import.cpp), make the
// page file and its title file. They wait beside the page they replace, as "<file>.import",
// until the next load puts them in place before the program starts: a running program never
// stores its old copy over them.
var WebImport = (function () {
  'use strict';
  const PENDING = '.import';
  const mine = {};

  // bytes in the program's memory for the time of fn(pointer).
  function withBytes(bytes, fn) {
    const at = _malloc(Math.max(bytes.length, 1));
    HEAPU8.set(bytes, at);
    try {
      return fn(at);
    } finally {
      _free(at);
    }
  }
  function withText(text, fn) {
    const at = allocateUTF8(text);
    try {
      return fn(at);
    } finally {
      _free(at);
    }
  }

  // The six pages: their files and the titles the program shows under them.
  function pages() {
    const list = [];
    for (let at; (at = _web_page_file(list.length));)
      list.push({file: UTF8ToString(at), title: UTF8ToString(_web_page_title(list.length))});
    return list;
  }

  // [width, height] of the page.
  function pageSize() {
    const at = _malloc(2 * 4);
    try {
      _web_page_size(at);
      return Array.from(HEAP32.subarray(at >> 2, (at >> 2) + 2));
    } finally {
      _free(at);
    }
  }

  // Takes out the pictures an SVG names outside itself, as the page tool leaves them out: a
  // browser loads none into an image, but may draw its sign of a missing picture in their place.
  // A picture held in the file (data:) stays. True when one was taken out.
  function withoutOutsidePictures(root) {
    let taken = false;
    for (const picture of Array.from(root.querySelectorAll('image, feImage'))) {
      const href = picture.getAttribute('href') ?? picture.getAttributeNS('http://www.w3.org/1999/xlink', 'href') ?? '';
      if (/^\s*(data:|#)/i.test(href)) continue;
      picture.remove();
      taken = true;
    }
    return taken;
  }

  // An SVG without a size of its own (no width and height, or percentages) is given the page's,
  // its viewBox fitted inside; the pictures it names outside itself are taken out.
  function sizedSvg(bytes, page) {
    const svg = new DOMParser().parseFromString(new TextDecoder().decode(bytes), 'image/svg+xml');
    const root = svg.documentElement;
    const sized = ['width', 'height'].every((a) => parseFloat(root.getAttribute(a)) > 0 && !/%/.test(root.getAttribute(a)));
    const taken = withoutOutsidePictures(root);
    if (sized && !taken) return bytes;
    if (!sized) {
      root.setAttribute('width', page[0]);
      root.setAttribute('height', page[1]);
    }
    return new TextEncoder().encode(new XMLSerializer().serializeToString(svg));
  }

  async function decode(bytes, type) {
    if (type !== 'image/svg+xml') {
      const bitmap = await createImageBitmap(new Blob([bytes], {type}));
      return {source: bitmap, width: bitmap.width, height: bitmap.height};
    }
    const image = new Image();
    const url = URL.createObjectURL(new Blob([sizedSvg(bytes, pageSize())], {type}));
    try {
      image.src = url;
      await image.decode();
    } finally {
      URL.revokeObjectURL(url);
    }
    return {source: image, width: image.naturalWidth, height: image.naturalHeight, vector: true};
  }

  // The drawing on white at the size the page tool places it from, as RGBA.
  function drawingPixels(drawing, turn) {
    const scale = _web_drawing_scale(drawing.width, drawing.height, drawing.vector ? 1 : 0, turn ? 1 : 0);
    const c = document.createElement('canvas');
    c.width = Math.max(1, Math.round(drawing.width * scale));
    c.height = Math.max(1, Math.round(drawing.height * scale));
    const ctx = c.getContext('2d', {willReadFrequently: true});
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, c.width, c.height);
    ctx.imageSmoothingQuality = 'high';
    ctx.drawImage(drawing.source, 0, 0, c.width, c.height);
    return {rgba: ctx.getImageData(0, 0, c.width, c.height).data, width: c.width, height: c.height};
  }

  const refusal = () => UTF8ToString(_web_import_refusal());

  // Makes the page of file for the page file pageFile, with its title (none when empty) and
  // turned a quarter when turn, waiting to be put in place; null when done, else why not.
  async function prepare(file, pageFile, title, turn) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const typeAt = withBytes(bytes, (at) => withText(file.name, (name) => _web_drawing_type(at, bytes.length, name)));
    if (!typeAt) return refusal();
    const type = UTF8ToString(typeAt);
    let drawing;
    try {
      drawing = await decode(bytes, type);
    } catch (e) {
      return `broken ${type.split('/')[1].split('+')[0].toUpperCase()} file: ${file.name} cannot be read`;
    }
    const pixels = drawingPixels(drawing, turn);
    const made = withBytes(pixels.rgba, (at) => withText(file.name, (name) => withText(title, (titleAt) =>
      withText(WebHost.folder + '/' + pageFile, (path) => withText(PENDING, (suffix) =>
        _web_import_page(at, pixels.width, pixels.height, turn ? 1 : 0, name, titleAt, path, suffix))))));
    return made ? null : refusal();
  }

  // Before the program starts: each drawing waiting takes the place of its page (the folder is
  // then stored, in one transaction with whatever else changed).
  mine.applyPending = function () {
    const folder = WebHost.folder;
    try {
      for (const name of FS.readdir(folder)) {
        if (!name.endsWith(PENDING)) continue;
        const page = folder + '/' + name.slice(0, -PENDING.length);
        FS.rename(folder + '/' + name, page);
        const now = Date.now();
        FS.utime(page, now, now);
      }
    } catch (e) {
      console.error('tintamo: a page of your own cannot be put in place:', e);
    }
  };

  const $ = (id) => document.getElementById(id);
  const chosenPage = () => $('import').querySelector('input[name=page]:checked');

  function choosePage() {
    const chosen = chosenPage();
    $('import-warning').textContent = chosen ? WebWords.t('import-warning').replace('%s', chosen.dataset.title) : '';
  }

  // A page to choose: its picture as it stands, a radio button and its title. A damaged page
  // shows a placeholder in place of its picture, and may be chosen all the same.
  async function pageChoice(file, title) {
    const label = document.createElement('label');
    const radio = Object.assign(document.createElement('input'), {type: 'radio', name: 'page', value: file, required: true});
    radio.dataset.title = title;
    radio.addEventListener('change', () => {
      choosePage();
      given('import-no-page');
    });
    label.append(await pageThumbnail(file), radio, document.createTextNode(' ' + title));
    return label;
  }

  async function pageThumbnail(file) {
    const picture = document.createElement('img');
    picture.alt = '';
    picture.onload = () => URL.revokeObjectURL(picture.src);
    const path = WebHost.folder + '/' + file;
    if (!FS.analyzePath(path).exists) return picture;
    try {
      picture.src = URL.createObjectURL(await WebHost.pagePicture(FS.readFile(path)));
      return picture;
    } catch (e) {
      if (e.name !== 'DamagedPage') throw e;
      return Object.assign(document.createElement('span'), {className: 'damaged', textContent: WebWords.t('damaged-page')});
    }
  }

  async function listPages() {
    const list = $('import-pages');
    list.querySelectorAll('label').forEach((l) => l.remove());
    for (const page of pages()) list.append(await pageChoice(page.file, page.title));
    choosePage();
  }

  function say(text) {
    $('import-message').textContent = text;
  }

  // A message asking for the file or the page goes once it is given.
  function given(asked) {
    if ($('import-message').textContent === WebWords.t(asked)) say('');
  }

  // While the page is made and stored, the dialog takes nothing more.
  function busy(on) {
    for (const button of $('import').querySelectorAll('button')) button.disabled = on;
  }

  async function open() {
    $('menu-items').hidden = true;
    $('import').querySelector('form').reset();
    say('');
    busy(false);
    $('import-put').disabled = !WebHost.lockHeld;
    if (!WebHost.lockHeld) say(WebWords.t('import-other-tab'));
    await listPages();
    $('import').showModal();
  }

  async function put(e) {
    e.preventDefault();
    if (!WebHost.lockHeld) return;
    const file = $('import-file').files[0];
    const chosen = chosenPage();
    if (!file || !chosen) return say(WebWords.t(!file ? 'import-no-file' : 'import-no-page'));
    busy(true);
    say(WebWords.t('import-making'));
    const why = await prepare(file, chosen.value, $('import-name').value.trim(), $('import-turn').checked);
    if (why) {
      busy(false);
      return say(WebWords.t('import-refused').replace('%s', why));
    }
    say(WebWords.t('import-ready'));
    await WebHost.storePages();
    if (!await WebHost.store()) {
      for (const made of FS.readdir(WebHost.folder))
        if (made.startsWith(chosen.value) && made.endsWith(PENDING)) FS.unlink(WebHost.folder + '/' + made);
      busy(false);
      return say(WebWords.t('import-not-stored'));
    }
    location.reload();
  }

  const start = $('put-page');
  if (start) {
    start.addEventListener('click', open);
    $('import-put').addEventListener('click', put);
    $('import-file').addEventListener('change', () => given('import-no-file'));
  }
  return mine;
})();
