// SPDX-License-Identifier: MIT
// The process entry point of varnolt: one run of the design dialogue.
// Command-line arguments are ignored, and the exit status carries no meaning.
#include "dialogue.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

int main() {
#ifdef _WIN32
  // In text mode the Windows C runtime ends the input at a Ctrl+Z byte and
  // drops the CR of every CR LF before the dialogue sees either. The dialogue
  // reads line ends itself, so binary input makes an answer read the same
  // bytes on Windows as elsewhere. The screen stays in text mode, where a
  // Windows console expects CR LF.
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  varnolt::run_design();
  return 0;
}
