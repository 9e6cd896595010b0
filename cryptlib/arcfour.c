/*
 * Mixes the key into a 256-byte permutation, then XORs data with the bytes drawn from it, so the
 * same call encrypts and decrypts. arcfour_init must run first.
 */
#include "arcfour.h"

void arcfour_init(arcfour_state* state, const unsigned char* key, size_t keyLength) {
  for (int k = 0; k < 256; ++k) state->s[k] = (unsigned char)k;
  unsigned char j = 0;
  for (int k = 0; k < 256; ++k) {
    /* A short key repeats; an empty one adds 0, which avoids a modulo by zero. */
    j = (unsigned char)(j + state->s[k] + (keyLength ? key[k % keyLength] : 0));
    unsigned char swap = state->s[k];
    state->s[k] = state->s[j];
    state->s[j] = swap;
  }
  state->i = 0;
  state->j = 0;
}

void arcfour_encrypt(arcfour_state* state, unsigned char* output, const unsigned char* input, size_t length) {
  unsigned char i = state->i;
  unsigned char j = state->j;
  unsigned char* s = state->s;
  for (size_t k = 0; k < length; ++k) {
    i = (unsigned char)(i + 1);
    j = (unsigned char)(j + s[i]);
    unsigned char swap = s[i];
    s[i] = s[j];
    s[j] = swap;
    output[k] = (unsigned char)(input[k] ^ s[(unsigned char)(s[i] + s[j])]);
  }
  /* Kept so that the next call continues the key stream. */
  state->i = i;
  state->j = j;
}
