// The page's promises that whole sessions do not show: the arrow moving
// while a program waits for a key, the browser's own cursor, the canvas in
// text mode, each address setting, the keys, the retrace's frames and a
// picture that stays the same.
// node page_promises_tests.js <case> <site folder> <host program folder> <data folder>
'use strict';
const { main, hostRun, differentPixels, check, playSession, keys, state, site, inputs } = require('./browser_tests');

async function startPixo(page) {
  const { KEY, LINE } = inputs();
  await page.open(`${site()}?program=pixo`);
  await page.waitFor(`(s => s && s.waitingFor === ${LINE})(window.pcPage.state())`, 'the prompt');
  await page.evaluate("document.getElementById('line-input').value = 'krajina.pcx'");
  await page.press('Enter');
  await page.waitFor(`(s => s.waits === 2 && s.waitingFor === ${KEY})(window.pcPage.state())`, 'the picture');
}

const cursor = (page) => page.evaluate("getComputedStyle(document.getElementById('screen')).cursor");

const cases = {
  // pixo at its picture waits for a key; the mouse moves its arrow meanwhile.
  async pointer(page) {
    const [x, y] = [500, 400];
    const host = hostRun('pixo', [{ kind: 'line', arg: 'krajina.pcx' }, { kind: 'mouse', arg: `${x} ${y}` },
      { kind: 'key', arg: 'esc' }]);
    await startPixo(page);
    const box = await page.evaluate(`(r => ({ left: r.left, top: r.top, scale: r.width / 640 }))(
      document.getElementById('screen').getBoundingClientRect())`);
    const frames = (await state(page)).frames;
    await page.mouseTo(box.left + (x + 0.5) * box.scale, box.top + (y + 0.5) * box.scale);
    await page.waitFor(`(s => s.inputs === 0 && s.frames > ${frames})(window.pcPage.state())`,
      'the movement to be shown');
    check((await state(page)).waits === 2, 'pixo is still at its first key');
    const diff = differentPixels(await page.canvasRgb(), host.snapshots.get(2));
    check(diff === null, `the arrow did not follow the mouse before the key: ${diff}`);
  },

  // The browser's cursor is hidden only while the program draws its own
  // (an event routine is installed); the canvas is black once the program
  // has left graphics and ended.
  async cursor(page) {
    for (const program of ['colortest', 'velmork']) {
      await page.open(`${site()}?program=${program}`);
      await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', `${program} to wait`);
      check(await cursor(page) !== 'none', `${program} draws no pointer, yet the cursor is ${await cursor(page)}`);
    }
    await startPixo(page);
    check(await cursor(page) === 'none', `over pixo's picture the cursor is ${await cursor(page)}`);
    await page.press('Escape');
    await page.waitFor('(s => s.exitStatus === 0)(window.pcPage.state())', 'pixo to end');
    check(await cursor(page) !== 'none', `after pixo the cursor is ${await cursor(page)}`);
    check((await page.canvasRgb()).every((byte) => byte === 0), 'the canvas is not black after pixo');
  },

  // Each address setting reaches its own machine setting: the page's run
  // says what the headless run with that setting says.
  async settings(page) {
    const graphics = keys('a b c d');
    for (const [query, env, program, events] of [
      ['xms_version=0200', { PC_XMS_VERSION: '0200' }, 'colortest', graphics],
      ['xms_revision=0A2B', { PC_XMS_REVISION: '0A2B' }, 'colortest', graphics],
      ['xms_hma=off', { PC_XMS_HMA: 'off' }, 'colortest', graphics],
      ['xms=off', { PC_XMS: 'off' }, 'colortest', []],
      ['vesa=off', { PC_VESA: 'off' }, 'colortest', []],
      ['mouse=off', { PC_MOUSE: 'off' }, 'pixo', [{ kind: 'line', arg: 'krajina.pcx' }, ...keys('esc')]],
    ]) await playSession(page, `program=${program}&${query}`, program, events, env);
  },

  // The editing keys and the arrows reach the program as DOS extended keys;
  // with Alt held they stay with the browser.
  async keys(page) {
    await page.open(`${site()}?program=velmork`);
    await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', 'the intro');
    await page.press(' ');
    await page.waitFor('(s => s.waits === 2)(window.pcPage.state())', 'the first turn');  // keys but 1 to 3 ignored
    await page.evaluate(`window.given = [];
      const give = current.give.bind(current);
      current.give = (input) => { given.push([input.a, input.b]); give(input); };
      window.leftToBrowser = [];
      document.addEventListener('keydown', (e) => { leftToBrowser.push(!e.defaultPrevented); e.preventDefault(); })`);
    const table = [['End', 79], ['Home', 71], ['PageUp', 73], ['PageDown', 81], ['Insert', 82], ['Delete', 83],
      ['ArrowUp', 72], ['ArrowDown', 80], ['ArrowLeft', 75], ['ArrowRight', 77]];
    for (const [key] of table) await page.press(key);
    for (const key of ['a', 'ArrowUp']) {
      const params = key.length === 1 ? { key, code: 'KeyA', windowsVirtualKeyCode: 65 }
        : { key, code: key, windowsVirtualKeyCode: 38 };
      await page.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', modifiers: 1, ...params });
      await page.send('Input.dispatchKeyEvent', { type: 'keyUp', modifiers: 1, ...params });
    }
    const given = await page.evaluate('given');
    check(JSON.stringify(given) === JSON.stringify(table.map(([, scan]) => [0, scan])),
      `the keys gave ${JSON.stringify(given)}`);
    const left = await page.evaluate('leftToBrowser');
    check(JSON.stringify(left.slice(-2)) === '[true,true]', `Alt combinations were taken: ${JSON.stringify(left)}`);
  },

  // ringdemo draws the same picture every frame while the mouse is still:
  // the canvas is handed it without its pixels, so nothing is converted or
  // painted again, and a movement brings the new picture at once.
  async unchanged(page) {
    await page.open(`${site()}?program=ringdemo`);
    await page.waitFor('(s => s && s.frames > 10)(window.pcPage.state())', 'ringdemo to draw');
    await page.evaluate(`window.painted = 0;
      window.same = 0;
      const showFrame = current.showFrame.bind(current);
      current.showFrame = (rgba, ownPointer) => {
        if (rgba) ++painted; else ++same;
        showFrame(rgba, ownPointer);
      };`);
    await new Promise((resolve) => setTimeout(resolve, 500));
    const [painted, same] = await page.evaluate('[painted, same]');
    check(painted === 0 && same >= 2, `at rest ${painted} frames were painted again, ${same} handed as the same`);
    const box = await page.box('#screen');
    await page.mouseTo(box.left + box.width / 4, box.top + box.height / 4);
    await page.waitFor('painted > 0', 'the moved picture to be painted');
  },

  // ringdemo polls for keys and draws the same picture while nothing
  // happens: it is then answered a few times a second, as the window
  // answers it (rests of a quarter of a second, no display frames); a
  // movement or a key wakes it from a rest at once.
  async rest(page) {
    await page.open(`${site()}?program=ringdemo`);
    await page.waitFor('(s => s && s.frames > 0)(window.pcPage.state())', 'ringdemo to draw');
    await page.evaluate(`window.turns = [];
      const rest = current.rest.bind(current), nextFrame = current.nextFrame.bind(current);
      window.restMs = null;  // a rest of this length instead, once set
      current.rest = (ms) => { turns.push(ms); return rest(restMs || ms); };
      current.nextFrame = () => { turns.push('frame'); return nextFrame(); };`);
    await page.waitFor("(i => i >= 0 && turns.length >= i + 6)(turns.findIndex((t) => t !== 'frame'))",
      'six turns at rest');
    const turns = await page.evaluate("turns.slice(turns.findIndex((t) => t !== 'frame'))");
    check(turns.every((t) => t !== 'frame' && t > 100 && t <= 250), `the turns at rest: ${JSON.stringify(turns)}`);

    // Rests that would not end by themselves: only the movement or the key ends them.
    await page.evaluate('restMs = 1e9');
    const rested = async (what) => {
      const n = await page.evaluate('turns.length');
      await page.waitFor(`turns.length > ${n} && turns[turns.length - 1] !== 'frame'`, `a rest before ${what}`);
    };
    await rested('the movement');
    const frames = (await state(page)).frames;
    const box = await page.box('#screen');
    await page.mouseTo(box.left + box.width / 4, box.top + box.height / 4);
    await page.waitFor(`(s => s.inputs === 0 && s.frames > ${frames})(window.pcPage.state())`,
      'the movement to wake ringdemo');
    await rested('the key');
    await page.press('x');
    await page.waitFor('(s => s.exitStatus === 0)(window.pcPage.state())', 'the key to wake ringdemo');
  },

  // velmork and colortest have no mouse: a movement over them wakes
  // nothing while they wait for a key.
  async no_mouse(page) {
    for (const program of ['velmork', 'colortest']) {
      await page.open(`${site()}?program=${program}`);
      await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', `${program} to wait`);
      const before = await state(page);
      const box = await page.box('#screen');
      for (let i = 0; i < 30; ++i) await page.mouseTo(box.left + 5 + i * 7, box.top + 5 + i * 5);
      await page.evaluate('new Promise((resolve) => requestAnimationFrame(resolve))');
      const after = await state(page);
      check(after.wakes === before.wakes && after.frames === before.frames,
        `${program}: 30 movements woke it ${after.wakes - before.wakes} times, ${after.frames - before.frames} frames`);
    }
  },

  // velmork's Present waits for the retrace: the wait gives the browser at
  // most one display frame, not one per read of the retrace port, on a
  // display that refreshes exactly every 1/60 s as a real one does (turns
  // that keep its pace could keep missing the retrace, so that a Present
  // took many frames); and each frame presented is handed to the canvas
  // and painted in a turn of its own before the program goes on (the
  // computer's turn screen too, while it thinks).
  async retrace(page) {
    await page.open(`${site()}?program=velmork`);
    await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', 'the intro');
    await page.press(' ');
    await page.waitFor('(s => s.waits === 2)(window.pcPage.state())', 'the first turn');
    await page.evaluate(`window.turns = 0;
      window.events = [];
      const nextFrame = current.nextFrame.bind(current);
      current.nextFrame = () => { ++turns; events.push('turn'); return nextFrame(); };
      const sum = (rgba) => rgba.reduce((s, byte, i) => (i % 61 ? s : (s * 31 + byte) >>> 0), 0);
      window.onCanvas = sum(document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data);
      const showFrame = current.showFrame.bind(current);
      current.showFrame = (rgba, ownPointer) => {
        if (rgba) events.push(sum(rgba));  // null: the canvas's picture again
        showFrame(rgba, ownPointer);
      };
      // The page's clock, by which the machine finds the retrace and the time
      // since the browser's last turn, moves only as it is read: each reading
      // 50 us after the one before, however fast or loaded the machine is.
      let clock = performance.now();
      performance.now = () => (clock += 0.05);
      window.pass = (ms) => { clock += ms; };
      const period = 1000 / 60;
      window.requestAnimationFrame = (show) =>
        setTimeout(() => show(performance.now()), period - (performance.now() % period));`);
    for (let wait = 3; wait <= 5; ++wait) {
      // Over a frame's time after the key wait showed its frame: the first
      // retrace read then gives the browser its turn.
      await page.evaluate('pass(50)');
      await page.press('1');  // two screens presented: the computer's turn, then the player's
      await page.waitFor(`(s => s.waits === ${wait})(window.pcPage.state())`, `turn ${wait}`);
    }
    const turns = await page.evaluate('turns');
    // One turn after each copy, and one before it where a frame's time has
    // passed since the last turn: in each round the computer's screen comes
    // over a frame's time after the key wait (a turn before and after), the
    // player's a retrace after that (a turn after): 3 turns a round.
    check(turns === 9, `six retrace waits gave the browser ${turns} turns, not 9`);
    const events = await page.evaluate('events');
    let shown = await page.evaluate('onCanvas'), painted = true, screens = 0;
    for (const event of events) {
      if (event === 'turn') painted = true;
      else if (event !== shown) {
        check(painted, `a screen was replaced before the browser's turn: ${JSON.stringify(events)}`);
        [shown, painted, screens] = [event, false, screens + 1];
      }
    }
    check(screens === 6, `six screens presented, ${screens} handed to the canvas: ${JSON.stringify(events)}`);
  },
};

main(cases);
