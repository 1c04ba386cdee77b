// The three browser engines of the browser tests behind one small interface: Chromium and Firefox
// through puppeteer-core (CDP, WebDriver BiDi), WebKitGTK through WebKitWebDriver (W3C WebDriver
// over HTTP, in an Xvfb of its own). A tab: goto, reload, run (a function in the page), click,
// key, resize, screenshot, pdf, close; a browser: tab(), close().
import {spawn} from 'node:child_process';
import {existsSync} from 'node:fs';
import {createServer} from 'node:net';
import {join} from 'node:path';
import {createRequire} from 'node:module';
import {CHROMIUM, SOURCE, launch, sleep} from './browser.mjs';

const require = createRequire(import.meta.url);
const FIREFOX = process.env.TINTAMO_FIREFOX || '/usr/bin/firefox-esr';
const WEBKIT_DRIVER = process.env.TINTAMO_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// The pixel ratio of the tablets and phones the sizes are for; WebKitGTK takes it from GDK_SCALE.
export const RATIO = 2;
const KEYS = {Enter: '\uE007', PageDown: '\uE00F', PageUp: '\uE00E', Escape: '\uE00C'};

const puppeteer = () => require(require.resolve('puppeteer-core', {paths: [join(SOURCE, 'w32/drv/web')]}));

// A puppeteer page as a tab.
function puppeteerTab(page) {
  return {
    page,
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    run: (fn, ...args) => page.evaluate(fn, ...args),
    click: (x, y) => page.mouse.click(x, y),
    tap: (x, y) => page.touchscreen.tap(x, y),
    key: (name) => page.keyboard.press(name),
    resize: (width, height) => page.setViewport({width, height, deviceScaleFactor: RATIO, hasTouch: true}),
    screenshot: async () => Buffer.from(await page.screenshot()),
    pdf: async () => Buffer.from(await page.pdf({preferCSSPageSize: true, printBackground: true})),
    close: () => page.close(),
  };
}

// Chromium or Firefox: one browser; each tab() in a context of its own unless it shares one.
function puppeteerBrowser(browser) {
  return {
    async context() {
      const context = await browser.createBrowserContext();
      return {tab: async () => puppeteerTab(await context.newPage()), close: () => context.close()};
    },
    close: () => browser.close(),
  };
}

const ENGINES = {
  chromium: {
    missing: () => (existsSync(CHROMIUM) ? null : `no Chromium at ${CHROMIUM}`),
    start: async () => puppeteerBrowser(await launch()),
  },
  firefox: {
    missing: () => (existsSync(FIREFOX) ? null : `no Firefox at ${FIREFOX} (scripts/install-deps.sh test)`),
    start: async () => puppeteerBrowser(await puppeteer().launch({browser: 'firefox', executablePath: FIREFOX,
      headless: true, defaultViewport: null})),
  },
  webkit: {
    missing: () => (existsSync(WEBKIT_DRIVER) && existsSync(MINIBROWSER) ? null
      : `no WebKitWebDriver at ${WEBKIT_DRIVER} (scripts/install-deps.sh test)`) ?? (whichXvfb() ? null : 'no Xvfb'),
    start: startWebKit,
  },
};
export const ENGINE_NAMES = Object.keys(ENGINES);
export const engineMissing = (name) => ENGINES[name].missing();
export const startEngine = (name) => ENGINES[name].start();

function whichXvfb() {
  return ['/usr/bin/Xvfb', '/usr/local/bin/Xvfb'].find((p) => existsSync(p));
}

const freePort = () => new Promise((resolve) => {
  const server = createServer().listen(0, '127.0.0.1', () => {
    const {port} = server.address();
    server.close(() => resolve(port));
  });
});

// An Xvfb large enough for a 1920x1080 window at the pixel ratio; resolves to {display, stop}.
function startXvfb() {
  const xvfb = spawn(whichXvfb(), ['-displayfd', '3', '-screen', '0', '4096x2400x24', '-nolisten', 'tcp'],
    {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
  return new Promise((resolve, reject) => {
    let text = '';
    xvfb.stdio[3].on('data', (d) => {
      text += d;
      if (text.includes('\n')) resolve({display: ':' + text.trim(), stop: () => xvfb.kill()});
    });
    xvfb.on('exit', () => reject(new Error('Xvfb did not start')));
  });
}

// WebKitGTK's MiniBrowser through WebKitWebDriver: one session (one browser, one profile) whose
// windows are the tabs; the windows of a context share its storage, as tabs of one browser do.
async function startWebKit() {
  const x = await startXvfb();
  const port = await freePort();
  const driver = spawn(WEBKIT_DRIVER, [`--port=${port}`, '--host=127.0.0.1'],
    {stdio: 'ignore', env: {...process.env, DISPLAY: x.display, GDK_SCALE: String(RATIO), GDK_DPI_SCALE: '1'}});
  const base = `http://127.0.0.1:${port}`;
  const command = async (method, path, body) => {
    const response = await fetch(base + path, {method, headers: {'Content-Type': 'application/json'},
      body: body === undefined ? undefined : JSON.stringify(body)});
    const answer = await response.json().catch(() => ({}));
    if (!response.ok) {
      const error = new Error(`WebDriver ${method} ${path}: ${response.status} ${answer.value?.message ?? ''}`);
      error.status = response.status;
      throw error;
    }
    return answer.value;
  };
  for (let tries = 0; ; tries++) {
    try {
      await command('GET', '/status');
      break;
    } catch (e) {
      if (tries > 100) throw e;
      await sleep(50);
    }
  }
  const {sessionId} = await command('POST', '/session', {capabilities: {alwaysMatch: {browserName: 'MiniBrowser',
    'webkitgtk:browserOptions': {binary: MINIBROWSER, args: ['--automation']}}}});
  const session = (path) => `/session/${sessionId}${path}`;
  // Windows no flow uses: the session keeps one at least; a new tab takes one of them first.
  const spare = [await command('GET', session('/window'))];
  let current = spare[0];
  const on = async (handle) => {
    if (current !== handle) await command('POST', session('/window'), {handle});
    current = handle;
  };
  const closeWindow = async (handle) => {
    await on(handle);
    const left = await command('DELETE', session('/window'));
    current = null;
    if (left.length) await on(left[0]);
  };
  // The window's frame and toolbar around the page, to size the page itself.
  let chrome = null;

  function tab(handle) {
    const at = (fn) => async (...args) => {
      await on(handle);
      return fn(...args);
    };
    // WebKitWebDriver now and then answers a dispatch of input with a bare 500 on a crowded
    // machine: the input state is released and the same input sent again, twice at most.
    const actions = async (list) => {
      for (let tries = 0; ; tries++) {
        try {
          return await command('POST', session('/actions'), {actions: list});
        } catch (e) {
          if (e.status !== 500 || tries === 2) throw e;
          await command('DELETE', session('/actions')).catch(() => {});
          await sleep(200);
        }
      }
    };
    return {
      goto: at((url) => command('POST', session('/url'), {url})),
      reload: at(() => command('POST', session('/refresh'), {})),
      run: at((fn, ...args) => command('POST', session('/execute/async'), {
        script: `const done = arguments[arguments.length - 1];
          Promise.resolve((${fn}).apply(null, Array.from(arguments).slice(0, -1))).then(done, (e) => done({tintamoError: String(e)}));`,
        args}).then((v) => {
        if (v && v.tintamoError) throw new Error(v.tintamoError);
        return v;
      })),
      click: at((x, y) => actions([{type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'}, actions: [
        {type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport'},
        {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}]}])),
      tap: null,  // taps arrive as a mouse: no touch here
      key: at((name) => {
        const value = KEYS[name] ?? name;
        return actions([{type: 'key', id: 'keys', actions: [{type: 'keyDown', value}, {type: 'keyUp', value}]}]);
      }),
      resize: at(async (width, height) => {
        if (!chrome) {
          const [w, h] = await command('POST', session('/execute/sync'), {script: 'return [outerWidth - innerWidth, outerHeight - innerHeight]', args: []});
          chrome = {w, h};
        }
        await command('POST', session('/window/rect'), {width: width + chrome.w, height: height + chrome.h});
        const end = Date.now() + 5000;
        while (Date.now() < end) {
          const [w, h] = await command('POST', session('/execute/sync'), {script: 'return [innerWidth, innerHeight]', args: []});
          if (w === width && h === height) return;
          await sleep(50);
        }
        throw new Error(`the WebKit window did not take ${width}x${height}`);
      }),
      screenshot: at(async () => Buffer.from(await command('GET', session('/screenshot')), 'base64')),
      pdf: at(async () => Buffer.from(await command('POST', session('/print'), {}), 'base64')),
      close: () => closeWindow(handle),
    };
  }

  return {
    // The session has one profile: a context is only the windows it opens, closed with it but
    // for the last, which goes back to a blank page and waits for the next.
    async context() {
      const handles = new Set();
      return {
        async tab() {
          // A new window, not a tab: a tab opened here stays hidden.
          const handle = spare.pop() ?? (await command('POST', session('/window/new'), {type: 'window'})).handle;
          handles.add(handle);
          const opened = tab(handle);
          const close = opened.close;
          opened.close = async () => {
            handles.delete(handle);
            await close();
          };
          return opened;
        },
        async close() {
          const open = await command('GET', session('/window/handles'));
          for (const handle of [...handles].filter((h) => open.includes(h))) {
            if (open.length > 1) {
              await closeWindow(handle);
              open.splice(open.indexOf(handle), 1);
            } else {
              await on(handle);
              await command('POST', session('/url'), {url: 'about:blank'});
              spare.push(handle);
            }
          }
        },
      };
    },
    async close() {
      await command('DELETE', session('')).catch(() => {});
      driver.kill();
      x.stop();
    },
  };
}
