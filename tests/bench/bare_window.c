/* The least an SDL2 program does to show a window: opens an 800x600 window, fills it, shows it
 * and waits to be closed. The start of the program is measured against the start of this one. */
#include <SDL.h>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
  if (!window) return 1;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0xef, 0xef, 0xef));
  SDL_Rect all = {0, 0, surface->w, surface->h};
  SDL_UpdateWindowSurfaceRects(window, &all, 1);
  SDL_Event event;
  while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
      SDL_UpdateWindowSurfaceRects(window, &all, 1);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
