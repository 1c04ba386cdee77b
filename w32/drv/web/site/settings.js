// The parents' settings: tintamo.ini in the stored folder, as the other programs keep it beside
// their pages. The dialog shows what the file holds and writes the values it changes into the
// file, keeping every other line; the program reads the file when it starts, so a save stores
// the pages and starts it again.
var WebSettings = (function () {
  'use strict';
  const FILE = 'tintamo.ini';
  const mine = {};
  const $ = (id) => document.getElementById(id);

  // Each value: its section, key and default, and the form's field that shows it.
  const FIELDS = [
    {section: 'Sound', key: 'Effects', fallback: '1', field: 'settings-effects'},
    {section: 'Sound', key: 'Music', fallback: '1', field: 'settings-music'},
    {section: 'Keys', key: 'Letters', fallback: '1', field: 'settings-letters'},
    {section: 'Access', key: 'Mode', fallback: 'off', field: 'settings-access'},
    {section: 'Access', key: 'ScanSeconds', fallback: '1.5', field: 'settings-scan'},
    {section: 'Language', key: 'Name', fallback: '', field: 'settings-language'},
  ];

  const same = (a, b) => a.trim().toLowerCase() === b.toLowerCase();
  const section = (line) => /^\s*\[([^\]]*)\]?/.exec(line);

  // The value of the key in the first section of that name, as the profile calls read it.
  function valueIn(lines, name, key) {
    let inside = false;
    for (const line of lines) {
      const s = section(line);
      if (s) {
        if (inside) return null;
        inside = same(s[1], name);
        continue;
      }
      const eq = line.indexOf('=');
      if (!inside || eq < 0 || !same(line.slice(0, eq), key)) continue;
      const value = line.slice(eq + 1).trim();
      return /^(["']).*\1$/.test(value) && value.length >= 2 ? value.slice(1, -1) : value;
    }
    return null;
  }

  // lines with the key set to value: in its line, else at the end of its section, else in a new one.
  function withValue(lines, name, key, value) {
    let inside = false, end = -1;
    for (let i = 0; i < lines.length; i++) {
      const s = section(lines[i]);
      if (s) {
        if (inside) break;
        inside = same(s[1], name);
        if (inside) end = i + 1;
        continue;
      }
      if (!inside) continue;
      if (lines[i].trim()) end = i + 1;
      const eq = lines[i].indexOf('=');
      if (eq >= 0 && same(lines[i].slice(0, eq), key)) {
        lines[i] = key + '=' + value;
        return lines;
      }
    }
    if (end < 0) {
      if (lines.length && lines[lines.length - 1].trim()) lines.push('');
      lines.push('[' + name + ']');
      end = lines.length;
    }
    lines.splice(end, 0, key + '=' + value);
    return lines;
  }

  function path() {
    return WebHost.folder + '/' + FILE;
  }

  function readLines() {
    try {
      return new TextDecoder().decode(FS.readFile(path())).split(/\r?\n/);
    } catch (e) {
      return [];
    }
  }

  // What the form shows for a value of the file; a value the program would not take shows its default.
  function shown(field, value, fallback) {
    const input = $(field);
    if (input.type === 'checkbox') {
      input.checked = /^[0-9]/.test(value) ? parseInt(value, /^0x/i.test(value) ? 16 : 10) !== 0 : fallback !== '0';
    } else if (input.tagName === 'SELECT') {
      const option = [...input.options].find((o) => same(o.value, value));
      input.value = option ? option.value : fallback;
    } else {
      const seconds = /^[0-9]+([.,][0-9]*)?$/.test(value) ? parseFloat(value.replace(',', '.')) : NaN;
      input.value = isFinite(seconds) ? String(Math.min(5, Math.max(0.5, seconds))) : fallback;
    }
  }

  function formValue(field) {
    const input = $(field);
    return input.type === 'checkbox' ? (input.checked ? '1' : '0') : input.value;
  }

  function say(text) {
    $('settings-message').textContent = text;
  }

  function open() {
    $('menu-items').hidden = true;
    const lines = readLines();
    for (const f of FIELDS) {
      const value = valueIn(lines, f.section, f.key);
      shown(f.field, value === null ? f.fallback : value, f.fallback);
    }
    say(WebHost.lockHeld ? '' : WebWords.t('settings-other-tab'));
    $('settings-save').disabled = !WebHost.lockHeld;
    $('settings').showModal();
  }

  // The file's text with the form's values; its line ends are those of the default file.
  mine.updatedText = function (text, values) {
    let lines = text ? text.split(/\r?\n/) : [];
    if (lines.length && lines[lines.length - 1] === '') lines.pop();
    for (const f of FIELDS) lines = withValue(lines, f.section, f.key, f.field in values ? values[f.field] : f.fallback);
    return lines.join('\r\n') + '\r\n';
  };

  async function save(e) {
    e.preventDefault();
    if (!WebHost.lockHeld) return;
    const values = {};
    for (const f of FIELDS) values[f.field] = formValue(f.field);
    let text = '';
    try {
      text = new TextDecoder().decode(FS.readFile(path()));
    } catch (err) {
      // no file yet: the values make it
    }
    for (const button of $('settings').querySelectorAll('button')) button.disabled = true;
    FS.writeFile(path(), new TextEncoder().encode(mine.updatedText(text, values)));
    say(WebWords.t('settings-saved'));
    await WebHost.storePages();
    if (!await WebHost.store()) {
      for (const button of $('settings').querySelectorAll('button')) button.disabled = false;
      return say(WebWords.t('settings-not-stored'));
    }
    location.reload();
  }

  // The language tintamo.ini names ("" for the browser's).
  mine.language = function () {
    const value = valueIn(readLines(), 'Language', 'Name');
    return value === null ? '' : value;
  };

  const start = $('open-settings');
  if (start) {
    start.addEventListener('click', open);
    $('settings-save').addEventListener('click', save);
  }
  return mine;
})();
