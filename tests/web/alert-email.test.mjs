// The alert e-mail of the settings page over the real quorvel-server, its relay to the maker's alert
// e-mail service standing in on 127.0.0.1: the address field takes the focus when Add opens it and
// will not send blanks, the code prompt names the whole address, the six boxes keep digits only and
// take a pasted code whole, Enter asks for the check (and the server's incomplete-code answer shows),
// a wrong code shakes the boxes, switches move before the server answers, coming back to the window
// reads the stored state again, and the removal asks first. Each step is shot light and dark.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, launchBrowser, root, scratch, serverHome, settled, startRelay, test, until } from './harness.mjs';
import { startStoreStandin } from './store-standin.mjs';

const server = join(root, 'build/bin/quorvel-server');
const seeder = join(root, 'build/bin/keldra-seed');
const artifacts = process.env.KELDRA_WEB_ARTIFACTS ?? scratch('keldra-web-');
const skip = (!existsSync(server) && 'no build/bin/quorvel-server') || (!existsSync(seeder) && 'no build/bin/keldra-seed');

let browser;
before(async () => { if (!skip) browser = await launchBrowser(); });
after(async () => browser?.close());

/**
 * The alert e-mail service: every call it is asked is kept; each call waits for the answer the test
 * gives with `reply(operation, status, body)`, so that a step the server shows while it waits can be
 * looked at.
 */
function alertService() {
  const calls = [];
  const replies = new Map();
  const waiting = new Map();
  const reply = (operation, status, body) => {
    const answer = { status, body: JSON.stringify(body) };
    const wait = waiting.get(operation);
    if (wait) { waiting.delete(operation); wait(answer); } else replies.set(operation, answer);
  };
  const answer = (asked) => {
    if (asked.host !== 'backup.keldra.app' || !asked.path.startsWith('/v1/alert-email/')) return undefined;
    const operation = asked.path.slice('/v1/alert-email/'.length);
    calls.push({ operation, body: JSON.parse(asked.body), authorization: asked.headers.authorization });
    const ready = replies.get(operation);
    if (ready) { replies.delete(operation); return ready; }
    return new Promise((resolve) => waiting.set(operation, resolve));
  };
  return { calls, reply, answer, of: (operation) => calls.filter((c) => c.operation === operation) };
}

// A fresh seeded home with the service token, the real server behind a relay in `language`, the
// alert service behind the stand-in, and a window whose socket to the relay the test can hold: while
// `hold` is on, what the server sends waits, so the page is seen before any answer reaches it.
async function settingsPage(language) {
  const environment = { ...serverHome(), QUORVEL_LANGUAGE: language };
  execFileSync(seeder, [environment.QUORVEL_DATA_DIR, '--service-token'], { env: { ...process.env, ...environment } });
  const service = alertService();
  const stand = await startStoreStandin(service.answer);
  const relay = await startRelay(server, { ...environment, QUORVEL_STANDIN_HOST: stand.host });
  const page = await browser.newPage({ viewport: { width: 1440, height: 1400 } });
  // Each call of the shake's animation on the boxes is counted.
  await page.addInitScript(() => {
    window.__shakes = 0;
    const animate = Element.prototype.animate;
    Element.prototype.animate = function (...args) {
      if (this.classList?.contains('code-boxes')) window.__shakes += 1;
      return animate.apply(this, args);
    };
  });
  const sent = [];
  const answers = new Map();
  const held = [];
  const socket = { hold: false };
  const lines = (message) => String(message).split('\n').filter(Boolean).map((line) => JSON.parse(line));
  await page.routeWebSocket(/./, (ws) => {
    const relaySide = ws.connectToServer();
    ws.onMessage((message) => { sent.push(...lines(message)); relaySide.send(message); });
    relaySide.onMessage((message) => {
      for (const line of lines(message)) if (line.id !== undefined) answers.set(line.id, line);
      if (socket.hold) held.push(message); else ws.send(message);
    });
    socket.release = () => { socket.hold = false; for (const message of held.splice(0)) ws.send(message); };
  });
  await page.goto(relay.address);
  await page.locator('.overview h1', { hasText: 'Pocket Ledger' }).waitFor();
  await page.locator('.row[data-item="settings"]').click();
  const section = page.locator('[data-section="alerts"]');
  await section.locator('[data-channel="email"]').waitFor();
  return {
    page, service, section, socket,
    email: section.locator('[data-channel="email"]'),
    /** The "alertsAct" parameters the page sent since `mark`, and a mark. */
    acts: (mark = 0) => sent.slice(mark).filter((m) => m.method === 'alertsAct').map((m) => m.params),
    mark: () => sent.length,
    /** The server's answer to the page's last "alertsAct" of `action`, once it has come. */
    async answerTo(action) {
      const request = sent.filter((m) => m.method === 'alertsAct' && m.params.action === action).at(-1);
      assert.ok(request, `no ${action} was sent`);
      await until(() => answers.has(request.id));
      return answers.get(request.id);
    },
    async stop() { await page.close(); await relay.stop(); await stand.stop(); },
  };
}

/**
 * The alert block at its current step, in both schemes: scrolled to stand just under the toolbar (the
 * window is tall enough to show it whole), and shot within its bounds.
 */
async function shots(run, name) {
  const { page, section } = run;
  await section.evaluate((block) => {
    const scroller = block.closest('.page-scroll');
    scroller.scrollTop += block.getBoundingClientRect().top - 72;
  });
  for (const scheme of ['light', 'dark']) {
    await page.emulateMedia({ colorScheme: scheme });
    await settled(page);
    const box = await section.boundingBox();
    await page.screenshot({
      path: join(artifacts, `alert-email-${name}-${scheme}.png`),
      clip: { x: box.x - 16, y: box.y - 16, width: box.width + 32, height: box.height + 32 },
    });
  }
  await page.emulateMedia({ colorScheme: 'light' });
}

// The icon font's code points are in the private use area.
const withoutGlyphs = (text) => text.replace(/[\uE000-\uF8FF]/g, '');
const boxes = (email) => email.locator('.code-boxes .box').evaluateAll((all) => all.map((box) => box.textContent).join(''));

test('the alert e-mail from Add to a confirmed address and its removal, over the real server', { skip }, async () => {
  const run = await settingsPage('en');
  const { page, service, email } = run;
  try {
    // No address: the sentence shows once, and Add sits at the right of the channel.
    const none = 'Each alert by e-mail too';
    assert.equal((await email.innerText()).split(none).length - 1, 1);
    await shots(run, 'no-address');

    // Add: the field has the focus as soon as it shows, so typing goes into it.
    await email.getByRole('button', { name: 'Add' }).click();
    const field = email.getByRole('textbox', { name: 'E-mail address' });
    await field.waitFor();
    await page.waitForFunction(() => document.activeElement?.getAttribute('aria-label') === 'E-mail address');
    await page.keyboard.type('   ');
    assert.equal((await field.inputValue()).trim(), '');
    const send = email.getByRole('button', { name: 'Send a Code' });
    assert.equal(await send.isDisabled(), true);
    const blanks = run.mark();
    await field.press('Enter');
    await page.keyboard.press('Control+A');
    await page.keyboard.type('anna.berg@example.com');
    await until(() => run.acts(blanks).some((p) => p.action === 'address' && p.text === 'anna.berg@example.com'));
    assert.equal(run.acts(blanks).filter((p) => p.action === 'sendCode').length, 0);
    assert.equal(await send.isDisabled(), false);
    // The note shows in this step only.
    assert.equal((await email.innerText()).split(none).length - 1, 1);
    await shots(run, 'entering');

    // Enter sends the code; the prompt shows while the service is asked, then names the whole address.
    await field.press('Enter');
    await until(() => service.of('start').length === 1);
    assert.equal(service.of('start')[0].body.address, 'anna.berg@example.com');
    assert.equal(service.of('start')[0].authorization, 'Bearer standin-service-token');
    await email.locator('.waiting', { hasText: 'Sending…' }).waitFor();
    await shots(run, 'sending');
    const now = Math.floor(Date.now() / 1000);
    service.reply('start', 200, { status: 'code_sent', now, expires_at: now + 900, tries: 5 });
    const code = email.getByRole('textbox', { name: 'Code' });
    await email.locator('.waiting').waitFor({ state: 'detached' });
    await page.waitForFunction(() => !document.querySelector('[data-channel="email"] .code-boxes input')?.disabled);
    assert.equal(await email.locator('.detail').innerText(),
      'Enter the 6 figures sent to anna.berg@example.com. The code works for 15 minutes.');
    // The boxes took the focus once they could be typed in.
    await page.waitForFunction(() => document.activeElement?.getAttribute('aria-label') === 'Code');

    // Letters and spaces never reach the boxes or the server.
    const typing = run.mark();
    await page.keyboard.type('12a 3');
    assert.equal(await code.inputValue(), '123');
    assert.equal(await boxes(email), '123');
    await until(() => run.acts(typing).filter((p) => p.action === 'code').length === 3);
    assert.deepEqual(run.acts(typing).filter((p) => p.action === 'code').map((p) => p.text), ['1', '12', '123']);
    await shots(run, 'code-typed');

    // Enter with three digits asks for the check: the server says what is missing, and the boxes shake.
    await code.press('Enter');
    await email.locator('.answer.problem', { hasText: 'The code has 6 figures: type them all.' }).waitFor();
    assert.equal(run.acts(typing).filter((p) => p.action === 'verify').length, 1);
    assert.equal(service.of('verify').length, 0);
    assert.equal(await page.evaluate(() => window.__shakes), 1);
    await shots(run, 'code-incomplete');

    // The sixth digit starts the check; the boxes wait, then a wrong code empties them and shakes again.
    await page.keyboard.type('456');
    await until(() => service.of('verify').length === 1);
    assert.equal(service.of('verify')[0].body.code, '123456');
    await email.locator('.waiting', { hasText: 'Checking…' }).waitFor();
    assert.equal(await code.isDisabled(), true);
    await shots(run, 'verifying');
    service.reply('verify', 422, { error: 'wrong_code', tries_left: 4 });
    await email.locator('.answer.problem', { hasText: 'That code isn’t right: 4 tries left.' }).waitFor();
    await page.waitForFunction(() => document.activeElement?.getAttribute('aria-label') === 'Code');
    assert.equal(await boxes(email), '');
    assert.equal(await page.evaluate(() => window.__shakes), 2);
    await shots(run, 'wrong-code');

    // A pasted code spreads over the boxes, seven digits cut to six, and is checked at once.
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.evaluate(() => navigator.clipboard.writeText('Your code: 654 3217'));
    service.reply('verify', 200, { status: 'verified' });
    const pasting = run.mark();
    await page.keyboard.press('Control+V');
    await until(() => service.of('verify').length === 2);
    assert.equal(service.of('verify')[1].body.code, '654321');
    assert.deepEqual(run.acts(pasting).filter((p) => p.action === 'code').map((p) => p.text), ['654321']);

    // Confirmed: the address shown masked, the success under it.
    await email.locator('.answer.done', { hasText: 'Address confirmed: the alerts go there too from now on.' }).waitFor();
    assert.equal(await email.locator('.masked').innerText(), 'a•••@example.com');
    await email.locator('.status', { hasText: 'Nothing e-mailed yet' }).waitFor();
    await shots(run, 'verified');

    // The e-mail switch moves before the server has answered, and stays once it has.
    const mailSwitch = email.getByRole('switch', { name: 'E-mail' });
    run.socket.hold = true;
    await mailSwitch.click();
    assert.equal(await mailSwitch.getAttribute('aria-checked'), 'false');
    run.socket.release();
    await email.locator('.status', { hasText: 'Paused' }).waitFor();
    assert.equal(await mailSwitch.getAttribute('aria-checked'), 'false');

    // A topic switched twice quickly sends off then on and follows the user throughout.
    const topic = run.section.getByRole('switch', { name: /Better keywords found/ });
    const switching = run.mark();
    run.socket.hold = true;
    await topic.click();
    assert.equal(await topic.getAttribute('aria-checked'), 'false');
    await topic.click();
    assert.equal(await topic.getAttribute('aria-checked'), 'true');
    run.socket.release();
    await run.answerTo('topic');
    assert.deepEqual(run.acts(switching).filter((p) => p.action === 'topic').map((p) => p.on), [false, true]);
    assert.equal(await topic.getAttribute('aria-checked'), 'true');

    // Coming back to the window reads the stored alert state again.
    const returning = run.mark();
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await until(() => run.acts(returning).some((p) => p.action === 'refresh'));
    assert.equal((await run.answerTo('refresh')).error, undefined);

    // Removal asks first: Cancel only closes the question; its destructive Remove forgets the address.
    await email.getByRole('button', { name: 'Remove' }).click();
    const question = email.getByRole('alertdialog', { name: 'Stop E-mail Alerts?' });
    await question.waitFor();
    assert.match(await question.getByRole('button', { name: 'Remove' }).getAttribute('class'), /\bdestructive\b/);
    await shots(run, 'remove-question');
    await question.getByRole('button', { name: 'Cancel' }).click();
    await question.waitFor({ state: 'detached' });
    assert.equal(run.acts(returning).filter((p) => p.action === 'remove').length, 0);
    await email.getByRole('button', { name: 'Remove' }).click();
    service.reply('remove', 200, { status: 'removed' });
    await question.getByRole('button', { name: 'Remove' }).click();
    await email.getByRole('button', { name: 'Add' }).waitFor();
    await until(() => service.of('remove').length === 1);
  } finally {
    await run.stop();
  }
});

test('in French the sample e-mail and its notes keep their spaces, the prompt names the address, and less motion means no shake', { skip }, async () => {
  const run = await settingsPage('fr');
  const { page, service, section, email } = run;
  try {
    const preview = section.locator('.preview');
    assert.equal(await preview.locator('.framed').innerText(), 'Exemple');
    assert.equal(withoutGlyphs(await preview.locator('.english').textContent()), 'Les e-mails sont écrits en anglais.');
    const footer = await preview.locator('.mail-footer').innerText();
    const stop = await preview.locator('.mail-stop').innerText();
    assert.ok(footer.endsWith(` ${stop}`) && !footer.endsWith(`  ${stop}`), footer);
    const text = await section.innerText();
    assert.equal(text.match(/Exemple\S/), null);
    await shots(run, 'fr-no-address');

    await email.getByRole('button', { name: 'Ajouter' }).click();
    await page.waitForFunction(() => document.activeElement?.getAttribute('aria-label') === 'Adresse e-mail');
    await page.keyboard.type('lea.martin@example.fr');
    await page.keyboard.press('Enter');
    const now = Math.floor(Date.now() / 1000);
    service.reply('start', 200, { status: 'code_sent', now, expires_at: now + 900, tries: 5 });
    await until(() => service.of('start').length === 1);
    await email.locator('.detail', { hasText: 'Saisis les 6 chiffres envoyés à lea.martin@example.fr.' }).waitFor();
    await page.waitForFunction(() => document.activeElement?.getAttribute('aria-label') === 'Code');
    // Asked for less motion, the boxes do not shake at a new problem.
    await page.emulateMedia({ reducedMotion: 'reduce' });
    await page.keyboard.type('98');
    await page.keyboard.press('Enter');
    await email.locator('.answer.problem', { hasText: 'Le code a 6 chiffres : saisis-les tous.' }).waitFor();
    assert.equal(await page.evaluate(() => window.__shakes), 0);
    await shots(run, 'fr-code-incomplete');
  } finally {
    await run.stop();
  }
});
