// The choices the page keeps for the next visit, in the browser's local storage. A page that may
// not store (a private window, storage turned off) still works, and forgets.

// The value kept under key, or null when none is, or none can be.
export function storedValue(key) {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

// Keeps value under key where the browser lets the page keep it.
export function storeValue(key, value) {
  try {
    localStorage.setItem(key, value);
  } catch {
    // Nothing is kept: the choice holds for this visit.
  }
}
