// Where two texts of a row meet on the page (a change row's title and its summary; the keyword table's
// popularity and difficulty cells), they keep the text between them, in both languages, over the real
// quorvel-server on a seeded folder.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, launchBrowser, root, serverHome, startRelay, test } from './harness.mjs';

const server = join(root, 'build/bin/quorvel-server');
const seeder = join(root, 'build/bin/keldra-seed');
const skip = (!existsSync(server) && 'no build/bin/quorvel-server') || (!existsSync(seeder) && 'no build/bin/keldra-seed');

let browser;
const relays = [];
before(async () => { if (!skip) browser = await launchBrowser(); });
after(async () => {
  await browser?.close();
  for (const relay of relays) await relay.stop();
});

for (const [language, heading] of [['en', 'to do for Pocket Ledger'], ['fr', 'Pocket Ledger']]) {
  test(`a change row's title and summary keep their space (${language})`, { skip }, async () => {
    const environment = serverHome();
    execFileSync(seeder, [environment.QUORVEL_DATA_DIR, '--to-do'], { env: { ...process.env, ...environment } });
    const relay = await startRelay(server, { QUORVEL_LANGUAGE: language, ...environment });
    relays.push(relay);
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.goto(relay.address);
    await page.locator('.overview h1', { hasText: 'Pocket Ledger' }).waitFor();
    await page.locator('.row[data-item="toDo"]').click();
    await page.locator('.todo-screen h1', { hasText: heading }).waitFor();
    await page.locator('.change-row .summary').first().waitFor();
    const rows = await page.locator('.change-row .title').evaluateAll((titles) => titles
      .filter((title) => title.querySelector('.summary'))
      .map((title) => ({ whole: title.innerText, summary: title.querySelector('.summary').innerText })));
    assert.ok(rows.length > 0);
    for (const row of rows) {
      assert.ok(row.whole.endsWith(` ${row.summary}`), row.whole);
      assert.ok(!row.whole.startsWith(row.summary), row.whole);
    }
    await page.close();
  });
}

// Every composed cell of the keyword table: an estimate's value, " · " and its word; a difficulty's
// value, two spaces and its label. The text is read as copied, not as laid out, so a flex gap hides
// nothing.
for (const [language, word] of [['en', 'estimate'], ['fr', 'estimation']]) {
  test(`the keyword table's composed cells keep their separators (${language})`, { skip }, async () => {
    const environment = serverHome();
    execFileSync(seeder, [environment.QUORVEL_DATA_DIR, '--estimates'], { env: { ...process.env, ...environment } });
    const relay = await startRelay(server, { QUORVEL_LANGUAGE: language, ...environment });
    relays.push(relay);
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.goto(relay.address);
    await page.locator('.overview h1', { hasText: 'Pocket Ledger' }).waitFor();
    await page.locator('.row[data-item="keywords"]').click();
    await page.locator('.keywords .table-line.row').first().waitFor();
    const cells = await page.locator('.keywords .table-line.row').evaluateAll((rows) => rows.map((row) => {
      const popularity = row.querySelector('.c-popularity');
      const difficulty = row.querySelector('.c-difficulty [data-tip]');
      return {
        keyword: row.querySelector('.keyword').textContent,
        popularity: popularity.querySelector('.word') && {
          whole: popularity.textContent.trim(),
          parts: [popularity.querySelector('.numeral').textContent, popularity.querySelector('.word').textContent],
        },
        difficulty: difficulty?.querySelector('.difficulty-label') && {
          whole: difficulty.textContent,
          parts: [difficulty.querySelector('.numeral').textContent, difficulty.querySelector('.difficulty-label').textContent],
        },
      };
    }));
    const estimates = cells.filter((cell) => cell.popularity);
    assert.ok(estimates.length > 0, 'the seeded estimate is in the table');
    for (const { keyword, popularity, difficulty } of cells) {
      if (popularity) {
        assert.match(popularity.parts[0], /^~\d+$/, keyword);
        assert.equal(popularity.whole, `${popularity.parts[0]} · ${word}`, keyword);
      }
      if (difficulty) assert.equal(difficulty.whole, `${difficulty.parts[0]}  ${difficulty.parts[1]}`, keyword);
    }
    await page.close();
  });
}
