// Runtime functions SDL2's browser code calls from its own JavaScript (the
// sound's wake-up on the first touch, the main loop's callbacks). Depending
// on them here keeps them in the page's runtime.
mergeInto(LibraryManager.library, {
  web_keep_runtime__deps: ['$autoResumeAudioContext', '$dynCall'],
  web_keep_runtime: function () {}
});
