// The apps page and its developer-catalogue sheet in a real browser, at the window's minimum size,
// against the stand-in showing the apps page (standin-apps.mjs). Each control's request is checked
// in what the stand-in was asked, and each state is saved as a screenshot in $KELDRA_WEB_ARTIFACTS,
// light and dark.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { settled, shotWindow, standinFlow, still, test, until } from './harness.mjs';

const flow = standinFlow('apps', 'STANDIN_APPS');
const { artifacts, paramsOf, release } = flow;
const asked = flow.requests;
/** The parameters of a method's requests since `mark`, once at least `count` have reached the stand-in. */
async function sent(method, mark, count = 1) {
  await until(() => paramsOf(method, mark).length >= count);
  return paramsOf(method, mark);
}
const smallest = { viewport: { width: 1120, height: 720 } };

async function open(scheme, start = 'apps', options = {}) {
  const page = await flow.open(start, scheme, { ...smallest, ...options });
  await page.locator('.apps-page h1', { hasText: 'Apps and Keywords' }).waitFor();
  return page;
}
const shot = (page, name) => shotWindow(page, join(artifacts, `apps-${name}.png`));
// The sheet lies over the window at its own size: shot as the window is.
const shotSheet = async (page, name) => { await settled(page); await page.screenshot({ path: join(artifacts, `apps-${name}.png`) }); };
const addField = (page) => page.getByPlaceholder('An app\'s name, or its store link or ID');
const shortField = (page) => page.getByPlaceholder('Short name (optional)');
const addCard = (page) => page.locator('.add-card');
const row = (page, id) => page.locator(`.tracked .row[data-id="${id}"]`);

for (const scheme of ['light', 'dark']) {
  test(`the page at rest, searching, the results per store and a removal waiting (${scheme})`, async () => {
    const page = await open(scheme);
    assert.equal(await page.locator('.tracked .row').count(), 4);
    // Twins only on the own App Store app; the link form only on the app not out yet.
    assert.deepEqual(await row(page, 1).locator('button').allTextContents(), ['Also on iPad', 'Also on the Mac', 'Remove']);
    assert.deepEqual(await row(page, 3).locator('button').allTextContents(), ['Remove']);
    assert.equal(await row(page, 4).locator('.pill').textContent(), 'Not out yet');
    assert.equal(await row(page, 4).getByPlaceholder('Its store link or id').count(), 1);
    await settled(page);
    await shot(page, `page-${scheme}`);

    await addField(page).fill('pocket ledgr offline');
    await addField(page).press('Enter');
    await addCard(page).locator('.answering').first().waitFor();
    assert.equal(await addCard(page).locator('.answering').count(), 2);
    assert.equal(await addCard(page).locator('.add-button').isDisabled(), true);
    assert.match(await addCard(page).locator('.add-button').textContent(), /Searching…/);
    await shot(page, `searching-${scheme}`);
    await release('appsAdd'); // the stores answer

    await addCard(page).locator('.column[data-store="ios"] .result').first().waitFor();
    // Six rows at most; a followed app is marked instead of offered; a store that did not answer says so.
    assert.equal(await addCard(page).locator('.column[data-store="ios"] .result').count(), 6);
    assert.equal(await addCard(page).locator('.result[data-id="ios:1500000001"] .here').textContent(), 'Already here');
    await page.getByText('The App Store searched “ledger” instead', { exact: false }).waitFor();
    const noAnswer = addCard(page).locator('.column[data-store="android"] .note');
    assert.equal(await noAnswer.textContent(), '\u{e4f4}No answer from Google Play');
    await page.mouse.move(5, 5);
    await shot(page, `results-${scheme}`);

    await row(page, 3).getByRole('button', { name: 'Remove' }).click();
    const confirm = page.getByRole('alertdialog', { name: 'Remove Budget Bee?' });
    await confirm.waitFor();
    await confirm.getByText('Its measured ranks will be erased', { exact: false }).waitFor();
    await page.mouse.move(5, 5);
    await shot(page, `removing-${scheme}`);
    await page.close();
  });
}

test('the add field: one appsText per input, Enter in either field adds, blanks send nothing, a success empties the fields once', async () => {
  const page = await open('light');
  const mark = asked().length;
  await addField(page).pressSequentially('id1');
  await addField(page).press('Backspace');
  await addField(page).fill('');
  assert.deepEqual(await sent('appsText', mark, 5), [{ text: 'i' }, { text: 'id' }, { text: 'id1' }, { text: 'id' }, { text: '' }]);

  // Only spaces: disabled, and Enter sends nothing.
  await addField(page).fill('   ');
  assert.equal(await addCard(page).locator('.add-button').isDisabled(), true);
  await addField(page).press('Enter');
  await shortField(page).press('Enter');
  assert.deepEqual(paramsOf('appsAdd', mark), []);

  // A link reads as a reference: the button says Add; Enter in the short-name field adds it.
  await addField(page).fill('https://apps.apple.com/app/id1500000077');
  await addCard(page).locator('.add-button', { hasText: 'Add' }).waitFor();
  await shortField(page).fill('Tally');
  await addCard(page).getByLabel('It’s my app').check();
  await shortField(page).press('Enter');
  assert.deepEqual(await sent('appsAdd', mark), [{ text: 'https://apps.apple.com/app/id1500000077', isMine: true, label: 'Tally' }]);
  await addCard(page).locator('.add-button.working', { hasText: 'Adding…' }).waitFor();
  await release('appsAdd');
  await addCard(page).locator('.outcome', { hasText: 'Tally added' }).waitFor();
  assert.equal(await addField(page).inputValue(), '');
  assert.equal(await shortField(page).inputValue(), '');
  assert.equal(await addCard(page).getByLabel('It’s my app').isChecked(), true); // the check box stays
  await page.locator('.tracked .row', { hasText: 'Tally' }).waitFor();

  // The success stays in the view: typing a new link (its appsText brings a new view) is not wiped.
  const typed = asked().length;
  await addField(page).fill('com.example.next');
  await addCard(page).locator('.add-button', { hasText: 'Add' }).waitFor();
  // Its answer, and the refresh a change would bring right after it, have come and been drawn.
  await until(() => paramsOf('appsText', typed).length === 1);
  await still(page);
  assert.equal(await addField(page).inputValue(), 'com.example.next');
  await page.close();
});

test('the search results: the country choice searches the add field again, an add takes the card as it is now', async () => {
  const page = await open('light');
  const mark = asked().length;
  await addField(page).fill('ledger');
  await addCard(page).getByRole('button', { name: 'Search' }).click();
  assert.deepEqual(await sent('appsAdd', mark), [{ text: 'ledger', isMine: false, label: '' }]);
  await release('appsAdd');
  await addCard(page).locator('.column[data-store="android"] .result').first().waitFor();

  await addCard(page).locator('.country-label').click();
  await page.locator('.popover input').fill('fran');
  await page.locator('.popover .country').first().click();
  assert.deepEqual(await sent('appsSearchCountry', mark), [{ country: 'fr', text: 'ledger' }]);
  await release('appsSearchCountry');
  await addCard(page).locator('.country-label', { hasText: 'France' }).waitFor();

  // The box and the short name set after the search ran are the ones sent.
  await addCard(page).locator('.column[data-store="ios"] .result').first().waitFor();
  await shortField(page).fill('Lite');
  await addCard(page).getByLabel('It’s my app').check();
  await addCard(page).locator('.result[data-id="ios:1500000003"]').getByRole('button', { name: 'Add' }).click();
  assert.deepEqual(await sent('appsAddFound', mark), [{ id: 'ios:1500000003', isMine: true, label: 'Lite' }]);
  // While it is added, every result waits.
  await addCard(page).locator('.result[data-id="ios:1500000003"] button.working', { hasText: 'Adding…' }).waitFor();
  assert.equal(await addCard(page).locator('.result button:not([disabled])').count(), 0);
  await release('appsAddFound');
  await addCard(page).locator('.result[data-id="ios:1500000003"] .here').waitFor();
  await addCard(page).locator('.outcome', { hasText: 'Lite added' }).waitFor();
  await page.close();
});

test('nothing found in either store shows each store\'s note with the magnifying glass', async () => {
  const page = await open('light');
  await addField(page).fill('nothing like it');
  await addField(page).press('Enter');
  await release('appsAdd');
  const note = addCard(page).locator('.column[data-store="android"] .note');
  await note.waitFor();
  assert.equal(await note.textContent(), '\u{e30c}No app under this name on Google Play (United States).');
  assert.equal(await addCard(page).locator('.result').count(), 0);
  await page.close();
});

for (const scheme of ['light', 'dark']) {
  test(`the followed apps: remove asks first, twins, links, the not-out and track cards, with their outcomes (${scheme})`, async () => {
    const page = await open(scheme);
    const mark = asked().length;
    // Removal: cancel drops the question, confirm removes the row.
    await row(page, 3).getByRole('button', { name: 'Remove' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Cancel' }).click();
    await page.getByRole('alertdialog').waitFor({ state: 'detached' });
    await row(page, 3).getByRole('button', { name: 'Remove' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Remove the App and Its History' }).click();
    await row(page, 3).locator('button.remove.working', { hasText: 'Removing…' }).waitFor();
    assert.equal(await row(page, 3).locator('button.remove').isDisabled(), true);
    await release('appsRemoveConfirm');
    await row(page, 3).waitFor({ state: 'detached' });
    assert.deepEqual(paramsOf('appsRemove', mark), [{ id: 3 }, { id: 3 }]);
    assert.equal(paramsOf('appsRemoveCancel', mark).length, 1);
    assert.equal(paramsOf('appsRemoveConfirm', mark).length, 1);

    // The twin offer, with every twin held while it runs.
    await row(page, 1).getByRole('button', { name: 'Also on iPad' }).click();
    assert.deepEqual(await sent('appsTwin', mark), [{ id: 1, store: 'ipad' }]);
    await release('appsTwin');
    await row(page, 1).locator('.outcome', { hasText: 'measured on the iPad too' }).waitFor();
    assert.deepEqual(await row(page, 1).locator('button').allTextContents(), ['Also on the Mac', 'Remove']);

    // The link: held while blank, sent with the draft, kept after a refusal and a success.
    const link = row(page, 4).getByPlaceholder('Its store link or id');
    const linkButton = row(page, 4).getByRole('button', { name: 'Link' });
    await link.fill('   ');
    assert.equal(await linkButton.isDisabled(), true);
    await link.fill('not a link');
    await linkButton.click();
    await release('appsLink');
    await row(page, 4).locator('.outcome.refused').waitFor();
    assert.equal(await link.inputValue(), 'not a link');

    // The not-out card: Google Play chosen in the picker, the box on by default; only the button adds.
    const notOut = page.locator('.not-out-card');
    const notOutAdd = notOut.getByRole('button', { name: 'Add' });
    assert.equal(await notOutAdd.isDisabled(), true);
    await notOut.getByPlaceholder('Its name').fill('Sky Notes');
    await notOut.getByRole('button', { name: 'Store: App Store' }).click();
    await notOut.getByRole('option', { name: 'Google Play' }).click();
    await notOut.getByPlaceholder('Its id, if you have one').fill('com.skynotes');
    await notOut.getByPlaceholder('Its id, if you have one').press('Enter');
    await notOut.getByPlaceholder('Its name').press('Enter');
    await notOutAdd.click();
    assert.deepEqual(await sent('appsDraft', mark), [{ name: 'Sky Notes', store: 'android', storeID: 'com.skynotes', isMine: true }]);
    await release('appsDraft');
    await notOut.locator('.outcome', { hasText: 'Sky Notes added, not out yet' }).waitFor();
    assert.equal(await notOut.getByPlaceholder('Its name').inputValue(), '');
    assert.equal(await notOut.getByPlaceholder('Its id, if you have one').inputValue(), '');
    assert.equal(await notOut.getByLabel('It’s my app').isChecked(), true);
    assert.equal(paramsOf('appsDraft', mark).length, 1, 'Enter in the fields adds nothing');

    // The track card: held until an app is chosen, whatever the fields; after a success only the word goes.
    const track = page.locator('.track-card');
    const trackButton = track.getByRole('button', { name: 'Track' });
    await track.getByPlaceholder('Meaning (e.g. light meter)').fill('light meter');
    await track.getByPlaceholder('Country', { exact: true }).fill('de');
    await track.getByPlaceholder('Language (Play)').fill('de');
    await track.getByPlaceholder('Word typed in this country').fill('belichtungsmesser');
    assert.equal(await trackButton.isDisabled(), true);
    await track.locator('select').selectOption({ label: 'Pocket Ledger · Google Play' });
    await trackButton.click();
    assert.deepEqual(await sent('appsTrack', mark), [{ appID: 2, concept: 'light meter', country: 'de', language: 'de', phrase: 'belichtungsmesser' }]);
    await release('appsTrack');
    await track.locator('.outcome', { hasText: 'is tracked for Pocket Ledger' }).waitFor();
    assert.equal(await track.getByPlaceholder('Word typed in this country').inputValue(), '');
    assert.equal(await track.getByPlaceholder('Meaning (e.g. light meter)').inputValue(), 'light meter');
    assert.equal(await track.getByPlaceholder('Country', { exact: true }).inputValue(), 'de');
    assert.equal(await track.locator('select').inputValue(), '2');
    await page.mouse.move(5, 5);
    await settled(page);
    await shot(page, `outcomes-${scheme}`);

    // A success of the link: the row is linked, the field kept the text until the form went.
    await link.fill('com.nightowl.app');
    await linkButton.click();
    await release('appsLink');
    await row(page, 4).locator('.outcome', { hasText: 'Night Owl is now com.nightowl.app' }).waitFor();
    assert.deepEqual(await sent('appsLink', mark, 2), [{ id: 4, text: 'not a link' }, { id: 4, text: 'com.nightowl.app' }]);
    await page.close();
  });
}

const astroFile = (lines) => ({
  name: 'astro-keywords.csv', mimeType: 'text/csv',
  buffer: Buffer.from(['App Name,App Id,Platform,Keyword,Country', ...lines].join('\n')),
});

for (const scheme of ['light', 'dark']) {
  test(`the import: a chosen file is read whole into a preview, imported or cancelled (${scheme})`, async () => {
    const page = await open(scheme);
    const mark = asked().length;
    const card = page.locator('.astro-card');
    const file = astroFile(['Pocket Ledger,1500000001,ios,budget,US', 'Pocket Ledger,1500000001,ios,ledger', 'Pocket Ledger,1500000001,ios,bills,GB']);
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), card.getByRole('button', { name: 'Choose Astro’s CSV…' }).click()]);
    await chooser.setFiles(file);
    await card.locator('button.working', { hasText: 'Reading…' }).waitFor();
    await release('astroRead'); // the file is read
    await card.locator('.preview').waitFor();
    assert.deepEqual(paramsOf('astroRead', mark), [{ name: 'astro-keywords.csv', text: file.buffer.toString() }]);
    assert.equal(await card.locator('input[type="file"]').inputValue(), ''); // the same file can act again
    await card.getByText('2 searches to add: 2 keywords in 2 countries').waitFor();
    await card.getByText('1 line skipped', { exact: false }).waitFor();
    await page.mouse.move(5, 5);
    await settled(page);
    await shot(page, `import-preview-${scheme}`);

    await card.getByRole('button', { name: 'Import 2 Searches' }).click();
    await release('astroImport');
    await card.locator('.outcome', { hasText: '2 searches added for Pocket Ledger' }).waitFor();
    assert.equal(await card.locator('.preview').count(), 0);

    // The same file once more reads again; cancel drops the preview.
    const [again] = await Promise.all([page.waitForEvent('filechooser'), card.getByRole('button', { name: 'Choose Astro’s CSV…' }).click()]);
    await again.setFiles(file);
    await release('astroRead');
    await card.locator('.preview').waitFor();
    await card.getByRole('button', { name: 'Cancel' }).click();
    await card.locator('.preview').waitFor({ state: 'detached' });
    assert.deepEqual(asked().slice(mark).map((c) => c.method).filter((m) => m.startsWith('astro')),
      ['astroRead', 'astroImport', 'astroRead', 'astroCancel']);
    await page.close();
  });
}

test('an export with nothing to import offers its button disabled', async () => {
  const page = await open('light');
  const card = page.locator('.astro-card');
  await card.locator('input[type="file"]').setInputFiles(astroFile(['Pocket Ledger,1500000001,ios,budget']));
  await release('astroRead');
  await card.locator('.preview').waitFor();
  assert.equal(await card.getByRole('button', { name: 'Import 0 Searches' }).isDisabled(), true);
  assert.equal(await card.getByRole('button', { name: 'Cancel' }).isDisabled(), false);
  await page.close();
});

for (const scheme of ['light', 'dark']) {
  test(`the catalogue sheet reads, filters, ticks and adds (${scheme})`, async () => {
    const page = await open(scheme);
    const mark = asked().length;
    await page.getByRole('button', { name: 'Add All Your Apps…' }).click();
    const sheet = page.getByRole('dialog', { name: 'All Your Apps' });
    await page.locator('.sheet[data-state="reading"]').waitFor();
    await sheet.getByText('Reading your developer catalogue…').waitFor();
    assert.equal(await sheet.getByPlaceholder('Filter your apps').isDisabled(), true);
    // The scrim lies over the whole window, the sidebar included.
    assert.equal(await page.evaluate(() => !!document.elementFromPoint(100, 400)?.closest('.scrim')), true);
    await shotSheet(page, `catalogue-reading-${scheme}`);
    await release('catalogueOpen'); // the catalogue is read

    await sheet.locator('.list').first().waitFor();
    assert.equal(await sheet.getByPlaceholder('Filter your apps').isDisabled(), false);
    // An own app followed already: ticked, marked, and not to be toggled.
    const mine = sheet.locator('.app[data-id="ios:1500000001"]');
    assert.equal(await mine.isDisabled(), true);
    assert.equal(await mine.getAttribute('aria-pressed'), 'true');
    await mine.getByText('Already here').waitFor();
    assert.equal(await sheet.getByRole('button', { name: 'Add 0 Apps' }).isDisabled(), true);
    // No picture from the network, though rows carry their pictures' addresses: every row has the icon
    // tile, which shows the letter until the server's icon cache holds the picture and asks again when
    // the icons' version grows.
    const receipt = sheet.locator('.app[data-id="ios:1500000013"]');
    await until(() => paramsOf('icon', mark).some((p) => p.storeID === '1500000013'));
    await release('catalogueOpen'); // the pictures reach the icon cache
    await receipt.locator('.icon img').waitFor();
    assert.match(await receipt.locator('.icon img').getAttribute('src'), /^data:image\//);
    assert.ok(paramsOf('icon', mark).filter((p) => p.storeID === '1500000013').length >= 2);
    assert.equal(await sheet.locator('.app[data-id="ios:1500000011"] .icon img').count(), 0);
    assert.equal(await sheet.locator('.app[data-id="ios:1500000011"] .icon .initial').textContent(), 'L');
    assert.equal(await sheet.locator('img:not(.icon img)').count(), 0);
    await sheet.locator('.list[data-index="1"] .partial.amber').waitFor(); // an incomplete Google Play page
    assert.equal(await sheet.locator('.list[data-index="0"] .partial.amber').count(), 0);

    await sheet.locator('.app[data-id="ios:1500000011"]').click();
    await sheet.locator('.app[data-id="ios:1500000011"][aria-pressed="true"]').waitFor();
    await sheet.locator('.list[data-index="1"]').getByRole('button', { name: 'Select All' }).click();
    await sheet.getByRole('button', { name: 'Add 2 Apps' }).waitFor();
    await page.mouse.move(5, 5);
    await shotSheet(page, `catalogue-read-${scheme}`);
    await sheet.locator('.list[data-index="1"]').getByRole('button', { name: 'Select None' }).click();
    await sheet.getByRole('button', { name: 'Add 1 App' }).waitFor();
    assert.deepEqual(paramsOf('catalogueToggle', mark), [{ id: 'ios:1500000011' }]);
    assert.deepEqual(paramsOf('catalogueChoose', mark), [{ index: 1, all: true }, { index: 1, all: false }]);

    // Each change of the filter sends the whole text.
    await sheet.getByPlaceholder('Filter your apps').pressSequentially('kid');
    assert.deepEqual(await sent('catalogueFilter', mark, 3), [{ text: 'k' }, { text: 'ki' }, { text: 'kid' }]);
    await sheet.locator('.app[data-id="ios:1500000013"]').waitFor({ state: 'detached' });
    await sheet.getByPlaceholder('Filter your apps').fill('');

    // A refused add keeps the sheet with its outcome; Escape closes it.
    await sheet.locator('.app[data-id="ios:1500000012"]').click();
    await sheet.getByRole('button', { name: 'Add 2 Apps' }).click();
    await sheet.locator('.add.working').waitFor();
    await release('catalogueAdd');
    await sheet.locator('.outcome.refused').waitFor();
    await page.mouse.move(5, 5);
    await shotSheet(page, `catalogue-refused-${scheme}`);
    await page.keyboard.press('Escape');
    await sheet.waitFor({ state: 'detached' });
    assert.equal((await sent('catalogueCancel', mark)).length, 1);
    await page.close();
  });
}

test('the catalogue adds the ticked apps and closes; cancel closes it too', async () => {
  const page = await open('light');
  const mark = asked().length;
  await page.getByRole('button', { name: 'Add All Your Apps…' }).click();
  const sheet = page.getByRole('dialog', { name: 'All Your Apps' });
  await release('catalogueOpen');
  await sheet.locator('.list').first().waitFor();
  await sheet.locator('.app[data-id="android:com.pocketledger.kids"]').click();
  await sheet.getByRole('button', { name: 'Add 1 App' }).click();
  await release('catalogueAdd');
  await sheet.waitFor({ state: 'detached' });
  await addCard(page).locator('.outcome', { hasText: '1 app added' }).waitFor();
  await page.locator('.tracked .row', { hasText: 'Ledger Kids' }).waitFor();
  assert.equal(paramsOf('catalogueAdd', mark).length, 1);

  await page.getByRole('button', { name: 'Add All Your Apps…' }).click();
  await sheet.getByRole('button', { name: 'Cancel' }).click();
  await sheet.waitFor({ state: 'detached' });
  assert.equal((await sent('catalogueCancel', mark)).length, 1);
  await page.close();
});

for (const scheme of ['light', 'dark']) {
  test(`a catalogue that finds nothing says so (${scheme})`, async () => {
    const page = await open(scheme, 'apps-nothing');
    await page.getByRole('button', { name: 'Add All Your Apps…' }).click();
    const sheet = page.getByRole('dialog', { name: 'All Your Apps' });
    await release('catalogueOpen');
    await sheet.getByText('No catalogue found', { exact: false }).waitFor();
    assert.equal(await sheet.getByPlaceholder('Filter your apps').isDisabled(), true);
    assert.equal(await sheet.locator('.list').count(), 0);
    await page.mouse.move(5, 5);
    await shotSheet(page, `catalogue-nothing-${scheme}`);
    await page.close();
  });
}

test('under reduced motion the catalogue sheet does not drop in', async () => {
  const page = await open('light', 'apps', { reducedMotion: 'reduce' });
  await page.getByRole('button', { name: 'Add All Your Apps…' }).click();
  const sheet = page.getByRole('dialog', { name: 'All Your Apps' });
  await sheet.waitFor();
  assert.equal(await sheet.evaluate((e) => getComputedStyle(e).animationName), 'none');
  await page.close();
});
