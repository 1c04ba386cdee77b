// Songs made for the browser's music checks, put in place of the program's song, and a tap on the
// music bus that finds the frame at which each note starts to sound, as the audio thread renders
// it.
import {look} from './browser.mjs';

const varLen = (n) => {
  const bytes = [n & 0x7f];
  while ((n >>>= 7)) bytes.unshift(0x80 | (n & 0x7f));
  return bytes;
};

// A Standard MIDI File of one track: events [tick, ...bytes] in tick order. 500 ticks per quarter
// note at the default tempo: a tick is a millisecond.
export function midiFile(events, endTick) {
  const track = [];
  let at = 0;
  for (const [tick, ...bytes] of [...events, [endTick, 0xff, 0x2f, 0]]) {
    track.push(...varLen(tick - at), ...bytes);
    at = tick;
  }
  const size = track.length;
  return [0x4d, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 0, 0, 1, 500 >> 8, 500 & 0xff,
    0x4d, 0x54, 0x72, 0x6b, size >>> 24, (size >>> 16) & 0xff, (size >>> 8) & 0xff, size & 0xff, ...track];
}

// Wood-block hits (drum channel, no reverb or chorus, so that each dies away before the next)
// after the gaps given, in ms; times: the tick of each hit.
export function hits(gaps, end = 300) {
  const events = [[0, 0xb9, 91, 0], [0, 0xb9, 93, 0]], times = [];
  let at = 0;
  for (const gap of gaps) {
    at += gap;
    times.push(at);
    events.push([at, 0x99, 76, 100], [at + 20, 0x89, 76, 0]);
  }
  return {bytes: midiFile(events, at + end), times};
}

// An organ (no reverb or chorus) holding each note 400 ms, a new one every 40 ms, for ms: there is
// always a note about to start, and one started too late would sound for good after a stop.
export function organ(ms) {
  const events = [[0, 0xc0, 19], [0, 0xb0, 91, 0], [0, 0xb0, 93, 0]];
  for (let at = 0, i = 0; at < ms; at += 40, i++) events.push([at, 0x90, 60 + i % 12, 90], [at + 400, 0x80, 60 + i % 12, 0]);
  events.sort((a, b) => a[0] - b[0]);
  return midiFile(events, ms + 400);
}

// Uneven gaps of 90..160 ms, so that the hits fall at every phase of a busy page's turns.
export const unevenGaps = (count) => Array.from({length: count}, (_, i) => 90 + (i * 53) % 71);

// Puts the song where the program looks for it (read at every start of the music).
export const putSong = (page, bytes) => look(page, (b) => FS.writeFile('/tintamo/kroma7.mid', new Uint8Array(b)), bytes);

const TAP_MODULE = `
const LOUD = 0.015, QUIET = Math.round(sampleRate * 0.015);
registerProcessor('onset-tap', class extends AudioWorkletProcessor {
  constructor() {
    super();
    this.quiet = 0;
    this.onsets = [];
    this.peak = 0;
    this.port.onmessage = () => {
      this.port.postMessage({onsets: this.onsets, peak: this.peak});
      this.onsets = [];
      this.peak = 0;
    };
  }
  process(inputs) {
    const input = inputs[0];
    for (let i = 0; input.length && i < input[0].length; i++) {
      let v = 0;
      for (const channel of input) v = Math.max(v, Math.abs(channel[i]));
      this.peak = Math.max(this.peak, v);
      if (v < LOUD) this.quiet++;
      else {
        if (this.quiet >= QUIET) this.onsets.push(currentFrame + i);
        this.quiet = 0;
      }
    }
    return true;
  }
});`;

// An onset is a sample of the music bus at LOUD or more after 15 ms below it.
export const installOnsetTap = (page) => look(page, async (code) => {
  const bus = WebHost.audioBus('music'), ctx = bus.context;
  await ctx.audioWorklet.addModule(URL.createObjectURL(new Blob([code], {type: 'text/javascript'})));
  window.onsetTap = new AudioWorkletNode(ctx, 'onset-tap');
  bus.connect(onsetTap);
  onsetTap.connect(ctx.destination);
}, TAP_MODULE);

// The onsets (ms of the audio clock) and the peak level since the last take.
export const takeOnsets = (page) => look(page, () => new Promise((resolve) => {
  const rate = onsetTap.context.sampleRate;
  onsetTap.port.onmessage = (e) => resolve({onsets: e.data.onsets.map((frame) => frame / rate * 1000), peak: e.data.peak});
  onsetTap.port.postMessage(0);
}));

// How far each onset is from the song's own time (the first onset against the first note), less
// the median of them all: {median, p99, max} of the absolute deviations, ms.
export function deviations(onsets, times) {
  const d = times.map((t, i) => onsets[i] - onsets[0] - (t - times[0]));
  const middle = [...d].sort((a, b) => a - b)[d.length >> 1];
  const off = d.map((x) => Math.abs(x - middle)).sort((a, b) => a - b);
  const at = (q) => off[Math.min(off.length - 1, Math.floor(q * off.length))];
  return {median: at(0.5), p99: at(0.99), max: off[off.length - 1]};
}

// The window loses and gets back the focus: the music stops and starts from its beginning.
export const deactivate = (page) => look(page, () => window.dispatchEvent(new Event('blur')));
export const activate = (page) => look(page, () => window.dispatchEvent(new Event('focus')));

// The page's thread kept busy for busyMs of every everyMs, as a long-running page script would.
export const keepBusy = (page, busyMs, everyMs) => look(page, (busyMs, everyMs) => {
  window.busyLoop = setInterval(() => {
    const until = performance.now() + busyMs;
    while (performance.now() < until);
  }, everyMs);
}, busyMs, everyMs);
export const stopBusy = (page) => look(page, () => clearInterval(window.busyLoop));
