// The pictures of the openings' icon tiles, asked once per app for the page's life: the same app in
// many rows, or a row folded and unfolded again, asks nothing more. A failed request is no picture.
import { call } from '../../server';

const asked = new Map<string, Promise<string | null>>();

/** The data address of the App Store app's cached icon, or null when it has none. */
export function tilePicture(appID: string): Promise<string | null> {
  let picture = asked.get(appID);
  if (!picture) {
    picture = call('icon', { store: 'ios', storeID: appID }).then((answer) => answer?.url ?? null, () => null);
    asked.set(appID, picture);
  }
  return picture;
}
