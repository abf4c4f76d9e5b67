// The page over the real quorvel-server with QUORVEL_STANDIN_HOST set: every store and AI request goes
// to the tests' stand-in (store-standin.mjs), which answers with recorded store answers where there are
// some and with answers written here where there are none. What the user sees is checked.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, launchBrowser, root, serverHome, startRelay, test, until, waitLimit } from './harness.mjs';
import { aiAnswer, appStoreHints, appStoreSearch, isAppStoreHints, isAppStoreSearch, recorded, startStoreStandin } from './store-standin.mjs';

const server = join(root, 'build/bin/quorvel-server');
const seeder = join(root, 'build/bin/keldra-seed');
const skip = (!existsSync(server) && 'no build/bin/quorvel-server') || (!existsSync(seeder) && 'no build/bin/keldra-seed');
let browser;

before(async () => { browser = await launchBrowser(); });
after(async () => browser?.close());

// A fresh home seeded with `options`, the real server behind a relay, the stores behind `answer`.
async function seeded(options, answer) {
  const environment = { ...serverHome(), QUORVEL_LANGUAGE: 'en' };
  const folder = environment.HOME;
  execFileSync(seeder, [environment.QUORVEL_DATA_DIR, ...options], { env: { ...process.env, ...environment } });
  const stores = await startStoreStandin(answer);
  const relay = await startRelay(server, { ...environment, QUORVEL_STANDIN_HOST: stores.host });
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  const answers = watchAnswers(page);
  await page.goto(relay.address);
  await page.locator('.overview h1', { hasText: 'Pocket Ledger' }).waitFor();
  return {
    page, stores, folder, answered: answers.next,
    async stop() { await page.close(); await relay.stop(); await stores.stop(); },
  };
}

// The page's calls on its socket to the relay: next(method) resolves once the server has answered the
// next `method` request sent after it was asked for.
function watchAnswers(page) {
  const waiting = [];
  const lines = (payload) => String(payload).split('\n').filter(Boolean).map((line) => JSON.parse(line));
  page.on('websocket', (socket) => {
    socket.on('framesent', ({ payload }) => {
      for (const message of lines(payload))
        for (const wait of waiting) if (wait.id === undefined && message.method === wait.method) wait.id = message.id;
    });
    socket.on('framereceived', ({ payload }) => {
      for (const message of lines(payload)) {
        const found = waiting.findIndex((wait) => wait.id !== undefined && wait.id === message.id);
        if (found >= 0) waiting.splice(found, 1)[0].resolve(message);
      }
    });
  });
  return { next: (method) => new Promise((resolve) => waiting.push({ method, resolve })) };
}

/** Fails on text that a missing or misnamed field leaves behind. */
async function noPlaceholders(page, where) {
  const text = await page.evaluate(() => document.body.innerText);
  const found = text.match(/\b(NaN|undefined|null|\[object Object\])\b/);
  assert.equal(found, null, `${where} shows “${found?.[0]}”`);
}

// The seeded apps: Pocket Ledger (ours), its followed competitor Coin Keeper, and Budget Bee.
const mine = { id: '6443100001', name: 'Pocket Ledger' };
const keeper = { id: '6443200001', name: 'Coin Keeper' };
const bee = { id: '6443200009', name: 'Budget Bee' };

// What the stand-in App Store lists for the terms of Coin Keeper's name: itself first on its name,
// third on "coin" behind our app, nowhere on anything else.
const competitorResults = { 'coin keeper': [keeper, bee], coin: [bee, mine, keeper] };
const competitorSearch = (asked) =>
  isAppStoreSearch(asked) ? { body: appStoreSearch(asked, competitorResults[asked.query.get('term')] ?? [bee]) } : undefined;

async function theirKeywordsSheet(page) {
  await page.locator('.sidebar').getByRole('button', { name: 'Competitors' }).click();
  await page.locator(`.found-row[data-store-id="${keeper.id}"]`).getByRole('button', { name: 'Their Keywords' }).click();
  const sheet = page.locator('[data-sheet="theirKeywords"]');
  await sheet.getByRole('button', { name: 'Find Their Keywords' }).waitFor();
  return sheet;
}

const rowTexts = (sheet) => sheet.locator('.grid.row').evaluateAll((rows) =>
  rows.map((row) => [...row.children].slice(0, 3).map((cell) => cell.innerText.replace(/\s+/g, ' ').trim())));

test('the competitor keyword search finds where a competitor shows up in the stand-in store', { skip }, async () => {
  const run = await seeded(['--competitors'], competitorSearch);
  const { page, stores } = run;
  try {
    const sheet = await theirKeywordsSheet(page);
    await sheet.getByRole('button', { name: 'Find Their Keywords' }).click();
    await sheet.locator('.searched', { hasText: 'Searched Today' }).waitFor({ timeout: 60000 });
    // only the terms where Coin Keeper shows up, with both positions as the store listed them
    assert.deepEqual(await rowTexts(sheet), [
      ['coin keeper in their name', '#1', 'Not in top 250'],
      ['coin in their name', '#3', '#2'],
    ]);
    await sheet.getByText('in 2 of 3 searches', { exact: false }).waitFor();
    const searched = stores.asked.filter(isAppStoreSearch).map((asked) => asked.query.get('term'));
    assert.deepEqual([...searched].sort(), ['coin', 'coin keeper', 'keeper']);
    // every search went to the store of France, where Coin Keeper shows up in most of the top 10s
    assert.ok(stores.asked.filter(isAppStoreSearch).every((asked) => asked.headers['x-apple-store-front'].startsWith('143442,')));
    await noPlaceholders(page, 'the keywords sheet');

    // a found term is tracked from the sheet
    await sheet.locator('.grid.row', { hasText: 'coin keeper' }).getByRole('button', { name: 'Track' }).click();
    await sheet.locator('.grid.row', { hasText: 'coin keeper' }).locator('.tracked').waitFor();
  } finally {
    await run.stop();
  }
});

test('a stopped competitor keyword search says so and keeps what it found', { skip }, async () => {
  // The second search waits until the test has pressed Stop.
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  let searches = 0;
  const run = await seeded(['--competitors'], (asked) => {
    if (isAppStoreSearch(asked) && ++searches === 2) return held.then(() => competitorSearch(asked));
    return competitorSearch(asked);
  });
  const { page, stores } = run;
  try {
    const sheet = await theirKeywordsSheet(page);
    await sheet.getByRole('button', { name: 'Find Their Keywords' }).click();
    await stores.waitFor(() => stores.asked.filter(isAppStoreSearch).length === 2);
    const stopped = run.answered('theirKeywordsStop');
    await sheet.getByRole('button', { name: 'Stop' }).click();
    await stopped;
    release();
    await sheet.locator('.ending').waitFor();
    assert.match(await sheet.locator('.ending').innerText(), /Stopped/);
    assert.equal(stores.asked.filter(isAppStoreSearch).length, 2);
    // the term found before the stop stays listed
    await sheet.locator('.grid.row', { hasText: 'coin keeper' }).waitFor();
    assert.deepEqual((await rowTexts(sheet))[0], ['coin keeper in their name', '#1', 'Not in top 250']);
    await noPlaceholders(page, 'the stopped keywords sheet');
  } finally {
    release();
    await run.stop();
  }
});

test('an idea of the stand-in store is tracked and shows in the keyword table', { skip }, async () => {
  const run = await seeded([], (asked) => {
    if (isAppStoreHints(asked)) return { type: 'text/xml', body: appStoreHints(['budget app', 'budget tracker', 'budget planner']) };
    // our app second on every search
    if (isAppStoreSearch(asked)) return { body: appStoreSearch(asked, [bee, mine, keeper]) };
  });
  const { page, stores } = run;
  try {
    await page.locator('.row[data-item="findKeywords"]').click();
    await page.locator('.ideas h1', { hasText: 'Find Keywords' }).waitFor();
    await page.locator('.ideas input.seed').fill('budget');
    await page.locator('.ideas button.go').click();
    const idea = page.locator('.ideas .row', { hasText: 'budget tracker' });
    await idea.waitFor();
    assert.deepEqual(await page.locator('.ideas .row .text').allInnerTexts(), ['budget app', 'budget tracker', 'budget planner']);
    // the seeded "budget planner" is known as tracked already
    await page.locator('.ideas .row', { hasText: 'budget planner' }).locator('.done').waitFor();
    assert.equal(await idea.locator('.done').count(), 0);

    await idea.getByRole('button', { name: 'Track' }).click();
    await idea.locator('.done', { hasText: 'Tracked' }).waitFor();
    await idea.locator('.tracked', { hasText: 'already tracked' }).waitFor();
    // it is searched in the store of the United States
    const measured = await stores.waitFor((asked) => isAppStoreSearch(asked) && asked.query.get('term') === 'budget tracker');
    assert.ok(measured.headers['x-apple-store-front'].startsWith('143441,'));
    await noPlaceholders(page, 'the ideas page');

    await page.locator('.row[data-item="keywords"]').click();
    const row = page.locator('.keywords .table .row', { hasText: 'budget tracker' });
    await row.waitFor();
    // tracked in the United States, waiting for the daily measure
    assert.match(await row.innerText(), /United States\s+Not measured/);
    assert.equal(await page.locator('.keywords .table .row').count(), 10);
  } finally {
    await run.stop();
  }
});

// The stand-in App Store for a niche of the recorded Finance chart: its one app, WhatsApp Messenger,
// gives the phrase "messenger", whose suggestions give more; the first results of each phrase have the
// rating counts given here, so one phrase is easy to enter and the others are crowded.
const nicheRatings = { messenger: 900, 'messenger app': 6000, 'messenger lite': 3, 'messenger kids': 3000, 'messenger for business': 9000 };
const nicheTerms = Object.keys(nicheRatings);
function nicheStore(asked) {
  if (asked.host === 'itunes.apple.com' && asked.path.includes('/rss/topfreeapplications/'))
    return { body: recorded('appstore-charts/hk-topfree-limit1-2018.json') };
  if (isAppStoreHints(asked)) {
    const typed = asked.query.get('term');
    return { type: 'text/xml', body: appStoreHints(nicheTerms.filter((term) => term.startsWith(typed) && term !== typed)) };
  }
  if (isAppStoreSearch(asked)) {
    const term = asked.query.get('term');
    const place = nicheTerms.indexOf(term);
    const apps = Array.from({ length: 10 }, (_, i) => ({ id: String(6443300000 + place * 100 + i), name: `Chat ${place}-${i}`, ratings: nicheRatings[term] * (i + 1) }));
    return { body: appStoreSearch(asked, apps) };
  }
}

test('Find a Niche reads a recorded chart and draws its searches on the map and in the openings', { skip }, async () => {
  const run = await seeded([], nicheStore);
  const { page, stores } = run;
  try {
    await page.locator('.row[data-item="niche"]').click();
    await page.locator('h1', { hasText: 'Find a Niche' }).waitFor();
    await page.locator('.search-picker button.picker-button').nth(1).click();
    await page.locator('.search-picker .popover .item[data-id="6015"]').click();
    await page.locator('button.read:not([disabled])').click();
    await page.locator('.controls .last', { hasText: '5 searches measured' }).waitFor({ timeout: 90000 });

    // the chart of the category asked in the chosen country, and every phrase searched there once
    assert.ok(stores.asked.some((asked) => asked.path === '/us/rss/topfreeapplications/limit=200/genre=6015/json'));
    const searched = stores.asked.filter(isAppStoreSearch).map((asked) => asked.query.get('term'));
    assert.deepEqual([...searched].sort(), [...nicheTerms].sort());

    // a dot and a label for each search, no two labels overlapping
    await page.locator('.map .label', { hasText: 'messenger lite' }).waitFor();
    assert.deepEqual((await page.locator('.map .label').allInnerTexts()).sort(), [...nicheTerms].sort());
    assert.equal(await page.locator('.map circle.dot').count(), nicheTerms.length);
    const boxes = await page.locator('.map .label').evaluateAll((labels) => labels.map((l) => l.getBoundingClientRect().toJSON()));
    for (let a = 0; a < boxes.length; a++)
      for (let b = a + 1; b < boxes.length; b++) {
        const [p, q] = [boxes[a], boxes[b]];
        assert.ok(p.right <= q.left || q.right <= p.left || p.bottom <= q.top || q.bottom <= p.top, `labels ${a} and ${b} overlap`);
      }
    // the easy phrase sits in the open ground, and leads the openings
    // (the dots glide to their places: wait until it has arrived)
    const easy = await page.locator('.map .label', { hasText: 'messenger lite' }).getAttribute('data-id');
    await page.waitForFunction((id) => {
      const ground = document.querySelector('.map rect.open').getBoundingClientRect();
      const dot = document.querySelector(`.map circle.dot[data-id="${CSS.escape(id)}"]`).getBoundingClientRect();
      const [x, y] = [dot.x + dot.width / 2, dot.y + dot.height / 2];
      return x >= ground.left && x <= ground.right && y >= ground.top && y <= ground.bottom;
    }, easy);
    const openings = await page.locator('.openings .row .term').allInnerTexts();
    assert.equal(openings[0], 'messenger lite');
    assert.deepEqual([...openings].sort(), [...nicheTerms].sort());
    await noPlaceholders(page, 'the niche page');
  } finally {
    await run.stop();
  }
});

// The stand-in AI service's proposal for Pocket Ledger in English: the live subtitle kept word for
// word, so the code's checks pass it as it came.
const proposal = {
  name: 'Pocket Ledger: Budget Planner', subtitle: 'Bills and savings, sorted', keywords: 'money,expense,spending,tracker,bills',
  targets: [], dropped: [], removed: [], why: ['The name keeps budget planner, where you rank first.'],
};
const isProposal = (asked) => asked.host === 'backup.keldra.app' && asked.method === 'POST' && asked.path === '/v1/ai/proposal';

/**
 * Once the program has asked the stand-in AI service for its proposal. It asks after it has gathered the
 * store's suggestions and popularity estimates, each request to the App Store's search host a second or
 * so after the last (the program's own pacing, the one a real store gets): the wait allows for that
 * pacing, failing only when the program has asked nothing more for the wait limit.
 */
async function proposalAsked(stores) {
  while (!stores.asked.some(isProposal)) {
    const seen = stores.asked.length;
    await until(() => stores.asked.length > seen || stores.asked.some(isProposal),
      () => `the program asked the stores nothing more for ${waitLimit / 1000} s, and no proposal (${seen} requests)`);
  }
}

test('Write Your Listing asks the stand-in AI service and shows its checked proposal', { skip }, async () => {
  const run = await seeded(['--listings', '--service-token'], (asked) => (isProposal(asked) ? { body: aiAnswer(JSON.stringify(proposal)) } : undefined));
  const { page, stores } = run;
  try {
    await page.locator('.row[data-item="listing"]').click();
    await page.locator('h1', { hasText: 'Write Your Listing' }).waitFor();
    await page.getByText('No proposal in English (US) yet.').waitFor();
    await page.locator('.ask').getByRole('button', { name: 'Propose a Listing' }).click();
    await proposalAsked(stores);
    const column = page.locator('[data-column="proposal"]');
    await column.waitFor();
    // as the service wrote it, passed by the code's checks on the first answer
    await column.getByText('checked by the code').waitFor();
    const text = (slot) => column.locator(`[data-slot="${slot}"] .text`).innerText();
    assert.equal(await text('name'), proposal.name);
    assert.equal(await text('subtitle'), proposal.subtitle);
    assert.equal((await text('keywords')).replace(/\u200b/g, ''), proposal.keywords);
    assert.equal(await column.locator('[data-slot="name"] .count').innerText(), '29/30');
    // the words added to the live name are marked
    assert.deepEqual(await column.locator('[data-slot="name"] mark').allInnerTexts(), ['Budget', 'Planner']);
    await page.locator('.why').getByText(proposal.why[0]).waitFor();
    // the quota the service reported
    await page.getByText('40 proposals left this month').waitFor();

    // one request, with the stored token, for the app's English listing
    const asked = stores.asked.filter(isProposal);
    assert.equal(asked.length, 1);
    assert.equal(asked[0].headers.authorization, 'Bearer standin-service-token');
    const body = JSON.parse(asked[0].body);
    assert.match(body.user, /Pocket Ledger/);
    await noPlaceholders(page, 'the proposer');
  } finally {
    await run.stop();
  }
});

test('an app not out yet gets its listing written by the stand-in AI and copied from the draft editor', { skip }, async () => {
  const draft = {
    name: 'Habit Loop: Daily Habits', subtitle: 'Habit tracker for every day', keywords: 'routine,streak,goals,reminder',
    description: 'Habit Loop helps habits stick: one small step a day, a streak to keep, a reminder when it matters.',
    targets: [], dropped: [], removed: [], why: ['The name carries daily habits.'],
  };
  const run = await seeded(['--service-token'], (asked) => (isProposal(asked) ? { body: aiAnswer(JSON.stringify(draft)) } : undefined));
  const { page, stores, folder } = run;
  // the clipboard: a stand-in wl-copy that keeps what it is given
  const clipboard = join(folder, 'clipboard.txt');
  writeFileSync(join(folder, 'bin', 'wl-copy'), `#!/bin/sh\ncat > '${clipboard}.part' && mv '${clipboard}.part' '${clipboard}'\n`, { mode: 0o755 });
  try {
    await page.locator('.row[data-item="planApp"]').click();
    const sheet = page.getByRole('dialog', { name: 'Plan an App' });
    await sheet.getByPlaceholder('A working name is fine').fill('Habit Loop');
    await sheet.getByRole('textbox', { name: 'What the App Does' }).fill('Habits that stick.');
    await sheet.getByPlaceholder('habit tracker, daily habits').fill('habit tracker, daily habits');
    await page.waitForFunction(() => !document.querySelector('.sheet .create')?.disabled);
    await sheet.getByRole('button', { name: 'Create' }).click();
    await page.locator('.launch h1', { hasText: 'Habit Loop' }).waitFor();

    await page.locator('.row[data-item="listing"]').click();
    const editor = page.locator('.draft-editor');
    await editor.locator('#draft-brief').waitFor();
    assert.equal(await editor.locator('#draft-brief').inputValue(), 'Habits that stick.');
    await editor.locator('.ask .ink-button').click();
    await proposalAsked(stores);
    const lines = editor.locator('.proposal');
    await lines.locator('.line[data-field="name"] .text', { hasText: draft.name }).waitFor();
    assert.equal(await lines.locator('.line[data-field="subtitle"] .text').innerText(), draft.subtitle);
    // every check of the code passed
    assert.ok(await lines.locator('.checks li').count() > 0);
    assert.equal(await lines.locator('.checks li:not(.passed)').count(), 0);
    // the brief went to the service
    const asked = stores.asked.filter(isProposal);
    assert.equal(asked.length, 1);
    assert.match(JSON.parse(asked[0].body).user, /Habits that stick\./);

    await editor.getByRole('button', { name: 'Copy All' }).click();
    await until(() => existsSync(clipboard));
    const copied = readFileSync(clipboard, 'utf8');
    for (const text of [draft.name, draft.subtitle, draft.keywords, draft.description]) assert.ok(copied.includes(text), `copied ${copied}`);
    await noPlaceholders(page, 'the draft editor');
  } finally {
    await run.stop();
  }
});
