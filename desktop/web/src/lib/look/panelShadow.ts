// The panels' soft drop shadow is an image laid around each panel (base.css). Asked for at the start,
// with the faces, so that the first page's panels are painted with it, not painted again once it comes.
import shadow from './panel-shadow.png';

export function loadPanelShadowEarly(): void {
  if (typeof Image !== 'undefined') new Image().src = shadow;
}
