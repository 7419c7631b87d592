/* Preloaded into a program, writes to SHIM_OUT the decimal point the
   process's C library converts numbers with (the global C locale's, which
   strtod, atof, printf and the libraries built on them use): when the
   program ends by exit (a return from main, a close on SIGTERM), and, with
   SHIM_AFTER set, also after that many seconds from a thread of its own.
     LANG=de_DE.UTF-8 SHIM_OUT=out.txt LD_PRELOAD=$PWD/libnumeric_shim.so build/bin/CatalogMerge
     cat out.txt    # decimal_point=. ... when the program reset LC_NUMERIC */
#define _GNU_SOURCE
#include <locale.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static void report(void) {
  const char* out = getenv("SHIM_OUT");
  if (!out) return;
  FILE* f = fopen(out, "w");
  if (!f) return;
  /* localeconv reads the global locale unless this thread has one of its own */
  fprintf(f, "decimal_point=%s lc_numeric=%s strtod(0.5)=%g\n", localeconv()->decimal_point,
          setlocale(LC_NUMERIC, NULL), strtod("0.5", NULL));
  fclose(f);
}

static void* watch(void* arg) {
  (void)arg;
  sleep((unsigned)atoi(getenv("SHIM_AFTER")));
  report();
  return NULL;
}

__attribute__((constructor)) static void start(void) {
  pthread_t t;
  if (getenv("SHIM_OUT") && getenv("SHIM_AFTER") && pthread_create(&t, NULL, watch, NULL) == 0)
    pthread_detach(t);
}

__attribute__((destructor)) static void stop(void) { report(); }
