// An element's client width as the page's own layout gives it, told by a resize observer only.
// Read as the element is drawn (as bind:clientWidth does), it would force a layout of the whole
// page inside the script that drew it, making that script's task as long as the layout.

/** The action: `set` gets the width after each layout that changes it, the first one included. */
export function observedWidth(node: HTMLElement, set: (width: number) => void) {
    let tell = set;
    let last: number|null = null;
    // Inside the observer's callback the layout is fresh: reading the width costs none.
    const observer = new ResizeObserver(() => {
        const width = node.clientWidth;
        if (width !== last)
            tell((last = width));
    });
    observer.observe(node);
    return {
        update(next: (width: number) => void) { tell = next; },
        destroy() { observer.disconnect(); },
    };
}

/** The same for both sides: `set` gets the client width and height after each layout that changes either. */
export function observedSize(node: HTMLElement, set: (width: number, height: number) => void) {
    let tell = set;
    let last = '';
    const observer = new ResizeObserver(() => {
        const width = node.clientWidth;
        const height = node.clientHeight;
        if (`${width} ${height}` !== last) {
            last = `${width} ${height}`;
            tell(width, height);
        }
    });
    observer.observe(node);
    return {
        update(next: (width: number, height: number) => void) { tell = next; },
        destroy() { observer.disconnect(); },
    };
}
