// How closely the browser program's music keeps the song's own time (not part of ./test): the
// frame at which the synth on the audio thread starts each note, against the time the sequencer's
// 1 ms ticks give that note, with the page idle, with its thread kept busy 11 ms of every 13 and
// during a whole-page fill. Songs: the program's own and a song of wood-block hits. SLOWDOWN slows
// Chromium's processor that many times (DevTools' CPU throttling), as a cheap Chromebook.
//   node tests/bench/web_music.mjs [BUILD] [SECONDS] [SLOWDOWN]
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {launch, serve, look, sleep, openProgram, settle, OPEN_PAGE, WINDOW} from '../web/browser.mjs';
import {hits, unevenGaps, putSong, deviations, activate, deactivate, keepBusy, stopBusy} from '../web/music.mjs';

const build = process.argv[2] || join(new URL('../..', import.meta.url).pathname, 'build');
const seconds = Number(process.argv[3] || 20);
const slowdown = Number(process.argv[4] || 1);
const PAGE_W = 660, PAGE_H = 460, BLANK = 225;

// The note-ons of a song in the order the sequencer sends them, each with the tick (1 ms) that
// sends it, counted from the start: tracks advanced by the step of the tempo in force, waits kept
// in double precision, an event sent in the first tick at which its wait is 0 or less.
function songNotes(bytes, untilMs) {
  const u16 = (at) => bytes[at] << 8 | bytes[at + 1], u32 = (at) => (u16(at) << 16 | u16(at + 2)) >>> 0;
  const division = u16(12), tracks = [];
  for (let at = 14; tracks.length < u16(10); at += 8 + u32(at + 4)) tracks.push({at: at + 8, status: 0, wait: 0, started: false, ended: false});
  const varLen = (t) => {
    let v = 0, b;
    do v = v * 128 + ((b = bytes[t.at++]) & 0x7f); while (b & 0x80);
    return v;
  };
  let tempo = 500000;
  const notes = [];
  for (let tick = 0; tick < untilMs && tracks.some((t) => !t.ended); tick++) {
    for (const t of tracks) {
      if (t.ended) continue;
      if (!t.started) t.wait = varLen(t), t.started = true;
      else t.wait -= 1000 * division / tempo;
      while (t.wait <= 0 && !t.ended) {
        let b = bytes[t.at++];
        if (b === 0xff) {
          const type = bytes[t.at++], length = varLen(t);
          if (type === 0x2f) t.ended = true;
          else if (type === 0x51) tempo = bytes[t.at] << 16 | bytes[t.at + 1] << 8 | bytes[t.at + 2];
          t.at += type === 0x2f ? 0 : length;
        } else if (b >= 0xf0) {
          t.at += varLen(t);
        } else {
          if (b & 0x80) t.status = b, b = bytes[t.at++];
          const high = t.status >> 4, d2 = high === 0xc || high === 0xd ? 0 : bytes[t.at++];
          if (high === 0x9 && d2) notes.push({ms: tick + 1, ch: t.status & 0xf, key: b});
        }
        if (!t.ended) t.wait += varLen(t);
      }
    }
  }
  return notes;
}

// Into the audio thread's scope, after the synth: every note-on with the synth's own frame count
// at that moment (where it starts to sound), taken through the processor 'note-log'.
const NOTE_LOG = `
const synth = globalThis.JSSynth.Synthesizer.prototype, render = synth.render, noteOn = synth.midiNoteOn;
let frames = 0;
const log = [];
synth.render = function (out) {
  render.call(this, out);
  frames += out[0].length;
};
synth.midiNoteOn = function (ch, key, velocity) {
  log.push(frames, ch, key);
  noteOn.call(this, ch, key, velocity);
};
registerProcessor('note-log', class extends AudioWorkletProcessor {
  constructor() {
    super();
    this.port.onmessage = () => this.port.postMessage(log.splice(0));
  }
  process() { return true; }
});`;

// Once the synth is in (the module fails until then).
const installNoteLog = (page) => look(page, async (code) => {
  const ctx = WebHost.audioBus('music').context;
  for (let tries = 0; !window.noteLog; tries++) {
    try {
      await ctx.audioWorklet.addModule(URL.createObjectURL(new Blob([code], {type: 'text/javascript'})));
      window.noteLog = new AudioWorkletNode(ctx, 'note-log');
    } catch (e) {
      if (tries === 50) throw e;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
}, NOTE_LOG);
const takeNotes = (page) => look(page, () => new Promise((resolve) => {
  const rate = noteLog.context.sampleRate;
  noteLog.port.onmessage = (e) => {
    const notes = [];
    for (let i = 0; i < e.data.length; i += 3) notes.push({ms: e.data[i] / rate * 1000, ch: e.data[i + 1], key: e.data[i + 2]});
    resolve(notes);
  };
  noteLog.port.postMessage(0);
}));

// The deviation of each heard note from its time in the song, less the median: median, p99, max.
function jitter(heard, song) {
  const n = Math.min(heard.length, song.length);
  const wrong = song.slice(0, n).filter((note, i) => note.ch !== heard[i].ch || note.key !== heard[i].key).length;
  const d = deviations(heard.slice(0, n).map((note) => note.ms), song.slice(0, n).map((note) => note.ms));
  return `${d.median.toFixed(2)} / ${d.p99.toFixed(2)} / ${d.max.toFixed(2)} ms over ${n} notes` +
    (wrong ? `, ${wrong} out of order` : '');
}

const server = await serve(join(build, 'web'));
const browser = await launch();
const own = [...readFileSync(join(build, 'play', 'kroma7.mid'))];
const wood = hits(unevenGaps(Math.round(seconds * 8)));
try {
  for (const [name, bytes] of [['the program\'s song', own], ['wood-block hits', wood.bytes]]) {
    for (const load of ['idle', 'busy 11 of 13 ms', 'whole-page fill']) {
      const page = await (await browser.createBrowserContext()).newPage();
      await page.setViewport(WINDOW);
      const devtools = await page.createCDPSession();  // the slowdown lasts as long as it
      if (slowdown > 1) await devtools.send('Emulation.setCPUThrottlingRate', {rate: slowdown});
      await openProgram(page, server.url);
      await look(page, OPEN_PAGE, PAGE_W, PAGE_H, BLANK);
      await putSong(page, bytes);
      await page.mouse.click(390, 440);
      await settle(page, 'the coloring screen');
      await installNoteLog(page);
      // From the song's beginning with the load on.
      await deactivate(page);
      await sleep(300);
      await takeNotes(page);
      if (load.startsWith('busy')) await keepBusy(page, 11, 13);
      await activate(page);
      let span = seconds * 1000;
      if (load === 'whole-page fill') {
        await page.mouse.click(70 + PAGE_W / 2, 70 + PAGE_H / 2);
        span = 2000;
      }
      await sleep(span + 500);
      if (load.startsWith('busy')) await stopBusy(page);
      const heard = (await takeNotes(page)).filter((note, _, all) => note.ms - all[0].ms < span);
      const song = songNotes(bytes, span + 100);
      const slowed = slowdown > 1 ? `, CPU ${slowdown}x slower` : '';
      console.log(`${name}, ${load}${slowed}: deviation median / p99 / max ${jitter(heard, song)}`);
      await page.browserContext().close();
    }
  }
} finally {
  await browser.close();
  await server.close();
}
