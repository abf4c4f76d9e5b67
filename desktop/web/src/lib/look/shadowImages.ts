// The panels', the sidebar tab's and the switches' pills' drop shadows are images laid around their
// boxes (scripts/shadow-images.mjs). Asked for at the start, with the faces, so that the first page is
// painted with them, not painted again once they come.
import appearancePill from './appearance-pill-shadow.png';
import panel from './panel-shadow.png';
import storePill from './store-pill-shadow.png';
import tab from './tab-shadow.png';

export function loadShadowImagesEarly(): void {
  if (typeof Image === 'undefined') return;
  for (const image of [panel, tab, storePill, appearancePill]) new Image().src = image;
}
