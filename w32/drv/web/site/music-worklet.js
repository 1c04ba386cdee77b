// The music's synth on the audio thread: js-synthesizer's FluidSynth (loaded into this worklet
// scope before this module) with the sound font the page sends. Every MIDI message comes with the
// audio-clock time at which it is to sound and is played in the block of FluidSynth's own size
// nearest to that time, however early or late the page sent it; one that is already past plays
// at once. Messages of the page: {font}, {messages: [time, message, ...]} in time order, {reset}.
const BLOCK = 64;

// A short MIDI message into the synth.
function play(synth, msg) {
  const status = msg & 0xf0, ch = msg & 0x0f, d1 = (msg >>> 8) & 0x7f, d2 = (msg >>> 16) & 0x7f;
  switch (status) {
    case 0x80: synth.midiNoteOff(ch, d1); break;
    case 0x90: if (d2) synth.midiNoteOn(ch, d1, d2); else synth.midiNoteOff(ch, d1); break;
    case 0xa0: synth.midiKeyPressure(ch, d1, d2); break;
    case 0xb0: synth.midiControl(ch, d1, d2); break;
    case 0xc0: synth.midiProgramChange(ch, d1); break;
    case 0xd0: synth.midiChannelPressure(ch, d1); break;
    case 0xe0: synth.midiPitchBend(ch, d1 | d2 << 7); break;
  }
}

const isNote = (msg) => (msg & 0xe0) === 0x80;

class MusicProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    this.synth = null;
    this.queue = [];  // time (s), message, time, message, ...
    this.next = 0;    // the first pair of queue not yet played
    this.port.onmessage = (e) => this.receive(e.data);
  }

  receive(data) {
    if (data.font) this.load(data.font);
    if (data.messages) this.queue.push(...data.messages);
    if (data.reset) this.reset();
  }

  async load(font) {
    try {
      await JSSynth.Synthesizer.waitForWasmInitialized();
      const synth = new JSSynth.Synthesizer();
      synth.init(sampleRate);
      await synth.loadSFont(font);
      this.synth = synth;
      this.port.postMessage({ready: true});
    } catch (e) {
      this.port.postMessage({error: String(e)});
    }
  }

  // Every sounding note off at once, sustain off. Of the messages still waiting the notes are
  // dropped; the others take effect now, as they would have on a device that got them at once.
  reset() {
    for (let i = this.next; i < this.queue.length; i += 2) {
      if (!isNote(this.queue[i + 1])) play(this.synth, this.queue[i + 1]);
    }
    this.queue.length = 0;
    this.next = 0;
    for (let ch = 0; ch < 16; ch++) {
      this.synth.midiControl(ch, 64, 0);
      this.synth.midiAllSoundsOff(ch);
    }
  }

  process(inputs, outputs) {
    if (!this.synth) return true;
    const out = outputs[0], frames = out[0].length;
    for (let from = 0; from < frames; from += BLOCK) {
      const nearest = (currentFrame + from + BLOCK / 2) / sampleRate;
      while (this.next < this.queue.length && this.queue[this.next] < nearest) {
        play(this.synth, this.queue[this.next + 1]);
        this.next += 2;
      }
      const to = Math.min(from + BLOCK, frames);
      this.synth.render(out.map((channel) => channel.subarray(from, to)));
    }
    if (this.next === this.queue.length || this.next >= 1024) {
      this.queue.splice(0, this.next);
      this.next = 0;
    }
    return true;
  }
}

registerProcessor('tintamo-music', MusicProcessor);
