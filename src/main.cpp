// The process entry point of varnolt: one run of the design dialogue.
// Command-line arguments are ignored, and the exit status carries no meaning.
#include "dialogue.h"

int main() {
  varnolt::run_design();
  return 0;
}
