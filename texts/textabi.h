/* Binary interface between a text or branding library and the programs that
 * load it. A library exports one C entry point, HV_TEXT_ENTRY, that hands out
 * its one class when asked by that class's name; the class is a table of plain
 * C functions, so a library built by one compiler serves a program built by
 * another. Programs use textlib.h rather than this header. */
#ifndef HV_TEXTS_TEXTABI_H
#define HV_TEXTS_TEXTABI_H

#include <stddef.h>
#include <stdint.h>

#define HV_TEXT_ABI_VERSION 1u
#define HV_TEXT_ENTRY "hv_text_create"

/* Status codes of the class functions. */
#define HV_TEXT_S_OK ((int32_t)0)
#define HV_TEXT_E_POINTER ((int32_t)0x80004003u)
/* The resource asked for is not in the library. */
#define HV_TEXT_E_NOTFOUND ((int32_t)0x800A0146u)
/* A resource kind outside the 16-bit range. */
#define HV_TEXT_E_OVERFLOW ((int32_t)0x8002000Au)

#ifdef __cplusplus
extern "C" {
#endif

typedef struct hv_text_class {
  uint32_t abi_version;    /* HV_TEXT_ABI_VERSION */
  const char* library;     /* the library's name, e.g. "ZuririraRevaUK" */
  const char* class_name;  /* e.g. "ZuririraRevaUK.Language", "CompanyOrvik.Company" */
  /* Text `id` as UTF-8 bytes (not terminated by the size; a terminating NUL
   * follows all the same). The bytes live as long as the library is loaded. */
  int32_t (*get_res_string)(int32_t id, const char** text, size_t* size);
  /* Picture `id` of kind `res_type` (0 bitmap, 1 icon, 2 cursor) as the bytes
   * of an encoded PNG file. */
  int32_t (*get_res_picture)(int32_t id, int32_t res_type, const unsigned char** data,
                             size_t* size);
} hv_text_class;

/* The entry point: the class of that name (letter case aside), or null. */
typedef const hv_text_class* (*hv_text_create_fn)(const char* class_name);

#ifdef __cplusplus
}
#endif

#endif /* HV_TEXTS_TEXTABI_H */
