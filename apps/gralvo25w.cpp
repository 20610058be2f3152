// Gralvo25w: the main program runs on a thread of its own with a 32 MiB
// stack, as the windowed console host starts it.
#include <pthread.h>

#include "program/console_settings.hpp"
#include "program/main_program.hpp"

namespace {
void* run_main_program(void* status) {
  *static_cast<int*>(status) = gralvo::run_program(gralvo::Release::gralvo25w);
  return nullptr;
}
}  // namespace

int main() {
  int status = 0;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, static_cast<size_t>(KELMO_getStackSize()));
  pthread_t thread;
  if (pthread_create(&thread, &attributes, run_main_program, &status) != 0) {
    run_main_program(&status);  // no thread to be had: run on this one
  } else {
    pthread_join(thread, nullptr);
  }
  pthread_attr_destroy(&attributes);
  return status;
}
