/* The RC4 stream cipher as the outside cryptography library exports it.
 * The caller provides the state area; input and output may be the same
 * buffer. */
#ifndef CRYPTLIB_ARCFOUR_H
#define CRYPTLIB_ARCFOUR_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct arcfour_state {
  unsigned char s[256];
  unsigned char i;
  unsigned char j;
} arcfour_state;

void arcfour_init(arcfour_state* state, const unsigned char* key, size_t keyLength);
void arcfour_encrypt(arcfour_state* state, unsigned char* output, const unsigned char* input, size_t length);

typedef void (*arcfour_init_fn)(arcfour_state*, const unsigned char*, size_t);
typedef void (*arcfour_encrypt_fn)(arcfour_state*, unsigned char*, const unsigned char*, size_t);

#ifdef __cplusplus
}
#endif

#endif
