// The words of the page around the program (the menu, its dialogs and the ended page) in the
// program's languages, in one table. The language is tintamo.ini's [Language] Name once the stored
// folder is read, else the first of the browser's languages the table has, else English. The
// program itself takes the browser's languages from LANGUAGE and LANG.
var WebWords = (function () {
  'use strict';
  const WORDS = {
    en: {
      'more': 'More', 'undo': 'Undo', 'redo': 'Redo',
      'download-pictures': 'Download my pictures', 'put-page': 'Put a page of your own',
      'open-settings': 'Settings', 'ended-line': 'Tintamo has ended. Your pictures are kept.',
      'colour-again': 'Colour again', 'import-title': 'Put a page of your own',
      'import-help': 'Choose a line drawing of your own, dark lines on white (a PNG or SVG picture), and the page it takes the place of.',
      'import-pages': 'In place of the page', 'cancel': 'Cancel', 'import-put': 'Put it in',
      'settings-title': 'Settings', 'settings-effects': 'Sound effects', 'settings-music': 'Music',
      'settings-letters': 'Letter keys (C clears the picture, Q quits)', 'settings-play': 'Play with',
      'access-off': 'the mouse or a finger', 'access-keys': 'the keyboard only', 'access-scan': 'one switch (scanning)',
      'settings-scan': 'Seconds between scanning steps', 'settings-language': 'Language',
      'language-own': "the browser's own", 'settings-again': 'Tintamo starts again with the new settings when you save them.',
      'settings-save': 'Save',
      'other-tab': 'Tintamo is open in another tab or window of this browser.',
      'settings-other-tab': 'Tintamo is open in another tab or window of this browser: change its settings there.',
      'settings-saved': 'Saved. Tintamo starts again with these settings.',
      'settings-not-stored': 'Tintamo cannot store its settings in this browser.',
      'import-other-tab': 'Tintamo is open in another tab or window of this browser: put your page in there.',
      'import-no-file': 'Choose your drawing first.', 'import-no-page': 'Choose the page it takes the place of.',
      'import-ready': 'Your page is ready. Tintamo starts again with it.',
      'import-not-stored': 'Tintamo cannot store your page in this browser.',
      'ended-not-kept': 'Tintamo has ended. Your pictures could not be kept in this browser: download them to keep them.',
      'storage-blocked': "Your pictures cannot be kept: this browser's settings do not let this site store anything. You can colour, but the colouring goes when the page is closed.",
      'ok': 'OK', 'damaged-page': 'damaged page',
      'damaged-left-out': '%s: damaged, left out. Put a page of your own in its place.',
    },
    fr: {
      'more': 'Plus', 'undo': 'Annuler', 'redo': 'Rétablir',
      'download-pictures': 'Télécharger mes dessins', 'put-page': 'Mettre une page à moi',
      'open-settings': 'Réglages', 'ended-line': 'Tintamo est fermé. Tes dessins sont gardés.',
      'colour-again': 'Colorier encore', 'import-title': 'Mettre une page à moi',
      'import-help': 'Choisissez un dessin au trait, des lignes foncées sur du blanc (une image PNG ou SVG), et la page qu’il remplace.',
      'import-pages': 'À la place de la page', 'cancel': 'Annuler', 'import-put': 'La mettre',
      'settings-title': 'Réglages', 'settings-effects': 'Bruitages', 'settings-music': 'Musique',
      'settings-letters': 'Touches lettres (C efface le dessin, Q quitte)', 'settings-play': 'Jouer avec',
      'access-off': 'la souris ou un doigt', 'access-keys': 'le clavier seulement', 'access-scan': 'un seul contacteur (défilement)',
      'settings-scan': 'Secondes entre deux pas du défilement', 'settings-language': 'Langue',
      'language-own': 'celle du navigateur', 'settings-again': 'Tintamo redémarre avec les nouveaux réglages quand vous les enregistrez.',
      'settings-save': 'Enregistrer',
      'other-tab': 'Tintamo est ouvert dans un autre onglet ou une autre fenêtre de ce navigateur.',
      'settings-other-tab': 'Tintamo est ouvert dans un autre onglet ou une autre fenêtre de ce navigateur : changez ses réglages là-bas.',
      'settings-saved': 'Enregistré. Tintamo redémarre avec ces réglages.',
      'settings-not-stored': 'Tintamo ne peut pas garder ses réglages dans ce navigateur.',
      'import-other-tab': 'Tintamo est ouvert dans un autre onglet ou une autre fenêtre de ce navigateur : mettez-y votre page.',
      'import-no-file': 'Choisissez d’abord votre dessin.', 'import-no-page': 'Choisissez la page qu’il remplace.',
      'import-ready': 'Votre page est prête. Tintamo redémarre avec elle.',
      'import-not-stored': 'Tintamo ne peut pas garder votre page dans ce navigateur.',
    },
    de: {
      'more': 'Mehr', 'undo': 'Rückgängig', 'redo': 'Wiederholen',
      'download-pictures': 'Meine Bilder herunterladen', 'put-page': 'Eine eigene Seite einfügen',
      'open-settings': 'Einstellungen', 'ended-line': 'Tintamo ist beendet. Deine Bilder bleiben erhalten.',
      'colour-again': 'Weiter malen', 'import-title': 'Eine eigene Seite einfügen',
      'import-help': 'Wählen Sie eine eigene Strichzeichnung, dunkle Linien auf Weiß (ein PNG- oder SVG-Bild), und die Seite, die sie ersetzt.',
      'import-pages': 'Anstelle der Seite', 'cancel': 'Abbrechen', 'import-put': 'Einfügen',
      'settings-title': 'Einstellungen', 'settings-effects': 'Geräusche', 'settings-music': 'Musik',
      'settings-letters': 'Buchstabentasten (C löscht das Bild, Q beendet)', 'settings-play': 'Spielen mit',
      'access-off': 'der Maus oder dem Finger', 'access-keys': 'nur der Tastatur', 'access-scan': 'einem Taster (Abtasten)',
      'settings-scan': 'Sekunden zwischen zwei Schritten beim Abtasten', 'settings-language': 'Sprache',
      'language-own': 'die des Browsers', 'settings-again': 'Tintamo startet mit den neuen Einstellungen neu, wenn Sie sie speichern.',
      'settings-save': 'Speichern',
      'other-tab': 'Tintamo ist in einem anderen Tab oder Fenster dieses Browsers geöffnet.',
      'settings-other-tab': 'Tintamo ist in einem anderen Tab oder Fenster dieses Browsers geöffnet: Ändern Sie die Einstellungen dort.',
      'settings-saved': 'Gespeichert. Tintamo startet mit diesen Einstellungen neu.',
      'settings-not-stored': 'Tintamo kann seine Einstellungen in diesem Browser nicht speichern.',
      'import-other-tab': 'Tintamo ist in einem anderen Tab oder Fenster dieses Browsers geöffnet: Fügen Sie Ihre Seite dort ein.',
      'import-no-file': 'Wählen Sie zuerst Ihre Zeichnung.', 'import-no-page': 'Wählen Sie die Seite, die sie ersetzt.',
      'import-ready': 'Ihre Seite ist fertig. Tintamo startet mit ihr neu.',
      'import-not-stored': 'Tintamo kann Ihre Seite in diesem Browser nicht speichern.',
    },
    es: {
      'more': 'Más', 'undo': 'Deshacer', 'redo': 'Rehacer',
      'download-pictures': 'Descargar mis dibujos', 'put-page': 'Poner una página mía',
      'open-settings': 'Ajustes', 'ended-line': 'Tintamo se ha cerrado. Tus dibujos se guardan.',
      'colour-again': 'Colorear otra vez', 'import-title': 'Poner una página mía',
      'import-help': 'Elija un dibujo de líneas propio, líneas oscuras sobre blanco (una imagen PNG o SVG), y la página que sustituye.',
      'import-pages': 'En lugar de la página', 'cancel': 'Cancelar', 'import-put': 'Ponerla',
      'settings-title': 'Ajustes', 'settings-effects': 'Efectos de sonido', 'settings-music': 'Música',
      'settings-letters': 'Teclas de letras (C borra el dibujo, Q sale)', 'settings-play': 'Jugar con',
      'access-off': 'el ratón o un dedo', 'access-keys': 'solo el teclado', 'access-scan': 'un solo pulsador (barrido)',
      'settings-scan': 'Segundos entre dos pasos del barrido', 'settings-language': 'Idioma',
      'language-own': 'el del navegador', 'settings-again': 'Tintamo vuelve a empezar con los nuevos ajustes cuando los guarde.',
      'settings-save': 'Guardar',
      'other-tab': 'Tintamo está abierto en otra pestaña o ventana de este navegador.',
      'settings-other-tab': 'Tintamo está abierto en otra pestaña o ventana de este navegador: cambie allí sus ajustes.',
      'settings-saved': 'Guardado. Tintamo vuelve a empezar con estos ajustes.',
      'settings-not-stored': 'Tintamo no puede guardar sus ajustes en este navegador.',
      'import-other-tab': 'Tintamo está abierto en otra pestaña o ventana de este navegador: ponga allí su página.',
      'import-no-file': 'Elija primero su dibujo.', 'import-no-page': 'Elija la página que sustituye.',
      'import-ready': 'Su página está lista. Tintamo vuelve a empezar con ella.',
      'import-not-stored': 'Tintamo no puede guardar su página en este navegador.',
    },
    it: {
      'more': 'Altro', 'undo': 'Annulla', 'redo': 'Ripristina',
      'download-pictures': 'Scarica i miei disegni', 'put-page': 'Metti una pagina tua',
      'open-settings': 'Impostazioni', 'ended-line': 'Tintamo è chiuso. I tuoi disegni sono al sicuro.',
      'colour-again': 'Colora ancora', 'import-title': 'Metti una pagina tua',
      'import-help': 'Scelga un disegno a tratto, linee scure su bianco (un’immagine PNG o SVG), e la pagina che sostituisce.',
      'import-pages': 'Al posto della pagina', 'cancel': 'Annulla', 'import-put': 'Mettila',
      'settings-title': 'Impostazioni', 'settings-effects': 'Effetti sonori', 'settings-music': 'Musica',
      'settings-letters': 'Tasti lettera (C cancella il disegno, Q esce)', 'settings-play': 'Gioca con',
      'access-off': 'il mouse o un dito', 'access-keys': 'solo la tastiera', 'access-scan': 'un solo sensore (scansione)',
      'settings-scan': 'Secondi tra due passi della scansione', 'settings-language': 'Lingua',
      'language-own': 'quella del browser', 'settings-again': 'Tintamo riparte con le nuove impostazioni quando le salva.',
      'settings-save': 'Salva',
      'other-tab': 'Tintamo è aperto in un’altra scheda o finestra di questo browser.',
      'settings-other-tab': 'Tintamo è aperto in un’altra scheda o finestra di questo browser: cambi lì le impostazioni.',
      'settings-saved': 'Salvato. Tintamo riparte con queste impostazioni.',
      'settings-not-stored': 'Tintamo non può salvare le impostazioni in questo browser.',
      'import-other-tab': 'Tintamo è aperto in un’altra scheda o finestra di questo browser: metta lì la sua pagina.',
      'import-no-file': 'Scelga prima il disegno.', 'import-no-page': 'Scelga la pagina che sostituisce.',
      'import-ready': 'La sua pagina è pronta. Tintamo riparte con essa.',
      'import-not-stored': 'Tintamo non può salvare la sua pagina in questo browser.',
    },
    pt: {
      'more': 'Mais', 'undo': 'Anular', 'redo': 'Refazer',
      'download-pictures': 'Descarregar os meus desenhos', 'put-page': 'Pôr uma página minha',
      'open-settings': 'Definições', 'ended-line': 'O Tintamo terminou. Os teus desenhos ficam guardados.',
      'colour-again': 'Colorir outra vez', 'import-title': 'Pôr uma página minha',
      'import-help': 'Escolha um desenho de linhas seu, linhas escuras sobre branco (uma imagem PNG ou SVG), e a página que substitui.',
      'import-pages': 'Em vez da página', 'cancel': 'Cancelar', 'import-put': 'Pô-la',
      'settings-title': 'Definições', 'settings-effects': 'Efeitos sonoros', 'settings-music': 'Música',
      'settings-letters': 'Teclas de letras (C apaga o desenho, Q sai)', 'settings-play': 'Jogar com',
      'access-off': 'o rato ou um dedo', 'access-keys': 'só o teclado', 'access-scan': 'um só manípulo (varrimento)',
      'settings-scan': 'Segundos entre dois passos do varrimento', 'settings-language': 'Língua',
      'language-own': 'a do navegador', 'settings-again': 'O Tintamo recomeça com as novas definições quando as guardar.',
      'settings-save': 'Guardar',
      'other-tab': 'O Tintamo está aberto noutro separador ou janela deste navegador.',
      'settings-other-tab': 'O Tintamo está aberto noutro separador ou janela deste navegador: mude lá as definições.',
      'settings-saved': 'Guardado. O Tintamo recomeça com estas definições.',
      'settings-not-stored': 'O Tintamo não consegue guardar as definições neste navegador.',
      'import-other-tab': 'O Tintamo está aberto noutro separador ou janela deste navegador: ponha lá a sua página.',
      'import-no-file': 'Escolha primeiro o seu desenho.', 'import-no-page': 'Escolha a página que substitui.',
      'import-ready': 'A sua página está pronta. O Tintamo recomeça com ela.',
      'import-not-stored': 'O Tintamo não consegue guardar a sua página neste navegador.',
    },
    nl: {
      'more': 'Meer', 'undo': 'Ongedaan maken', 'redo': 'Opnieuw',
      'download-pictures': 'Mijn tekeningen downloaden', 'put-page': 'Een eigen bladzijde plaatsen',
      'open-settings': 'Instellingen', 'ended-line': 'Tintamo is gestopt. Je tekeningen worden bewaard.',
      'colour-again': 'Nog eens kleuren', 'import-title': 'Een eigen bladzijde plaatsen',
      'import-help': 'Kies een eigen lijntekening, donkere lijnen op wit (een PNG- of SVG-afbeelding), en de bladzijde die ze vervangt.',
      'import-pages': 'In plaats van de bladzijde', 'cancel': 'Annuleren', 'import-put': 'Plaatsen',
      'settings-title': 'Instellingen', 'settings-effects': 'Geluidjes', 'settings-music': 'Muziek',
      'settings-letters': 'Lettertoetsen (C wist de tekening, Q stopt)', 'settings-play': 'Spelen met',
      'access-off': 'de muis of een vinger', 'access-keys': 'alleen het toetsenbord', 'access-scan': 'één schakelaar (scannen)',
      'settings-scan': 'Seconden tussen twee stappen bij het scannen', 'settings-language': 'Taal',
      'language-own': 'die van de browser', 'settings-again': 'Tintamo begint opnieuw met de nieuwe instellingen als je ze bewaart.',
      'settings-save': 'Bewaren',
      'other-tab': 'Tintamo is open in een ander tabblad of venster van deze browser.',
      'settings-other-tab': 'Tintamo is open in een ander tabblad of venster van deze browser: verander de instellingen daar.',
      'settings-saved': 'Bewaard. Tintamo begint opnieuw met deze instellingen.',
      'settings-not-stored': 'Tintamo kan zijn instellingen niet bewaren in deze browser.',
      'import-other-tab': 'Tintamo is open in een ander tabblad of venster van deze browser: plaats je bladzijde daar.',
      'import-no-file': 'Kies eerst je tekening.', 'import-no-page': 'Kies de bladzijde die ze vervangt.',
      'import-ready': 'Je bladzijde is klaar. Tintamo begint er opnieuw mee.',
      'import-not-stored': 'Tintamo kan je bladzijde niet bewaren in deze browser.',
    },
    pl: {
      'more': 'Więcej', 'undo': 'Cofnij', 'redo': 'Ponów',
      'download-pictures': 'Pobierz moje obrazki', 'put-page': 'Wstaw własną stronę',
      'open-settings': 'Ustawienia', 'ended-line': 'Tintamo się zamknęło. Twoje obrazki są zachowane.',
      'colour-again': 'Koloruj dalej', 'import-title': 'Wstaw własną stronę',
      'import-help': 'Wybierz własny rysunek konturowy, ciemne linie na białym tle (obraz PNG lub SVG), i stronę, którą zastąpi.',
      'import-pages': 'Zamiast strony', 'cancel': 'Anuluj', 'import-put': 'Wstaw',
      'settings-title': 'Ustawienia', 'settings-effects': 'Efekty dźwiękowe', 'settings-music': 'Muzyka',
      'settings-letters': 'Klawisze liter (C czyści obrazek, Q zamyka)', 'settings-play': 'Graj',
      'access-off': 'myszką lub palcem', 'access-keys': 'tylko klawiaturą', 'access-scan': 'jednym przyciskiem (skanowanie)',
      'settings-scan': 'Sekundy między krokami skanowania', 'settings-language': 'Język',
      'language-own': 'język przeglądarki', 'settings-again': 'Tintamo uruchomi się od nowa z nowymi ustawieniami po ich zapisaniu.',
      'settings-save': 'Zapisz',
      'other-tab': 'Tintamo jest otwarte w innej karcie lub innym oknie tej przeglądarki.',
      'settings-other-tab': 'Tintamo jest otwarte w innej karcie lub innym oknie tej przeglądarki: zmień ustawienia tam.',
      'settings-saved': 'Zapisano. Tintamo uruchomi się od nowa z tymi ustawieniami.',
      'settings-not-stored': 'Tintamo nie może zapisać ustawień w tej przeglądarce.',
      'import-other-tab': 'Tintamo jest otwarte w innej karcie lub innym oknie tej przeglądarki: wstaw tam swoją stronę.',
      'import-no-file': 'Najpierw wybierz rysunek.', 'import-no-page': 'Wybierz stronę, którą zastąpi.',
      'import-ready': 'Twoja strona jest gotowa. Tintamo uruchomi się z nią od nowa.',
      'import-not-stored': 'Tintamo nie może zapisać twojej strony w tej przeglądarce.',
    },
  };

  const mine = {lang: 'en'};
  // The table's language of a name such as "fr-CA" or "pt_BR"; null for one it lacks.
  const known = (name) => {
    const code = String(name || '').slice(0, 2).toLowerCase();
    return /^[a-z]{2}$/.test(code) && /^([^a-z]|$)/i.test(String(name).slice(2, 3)) && WORDS[code] ? code : null;
  };
  const browsers = () => (navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language]);

  mine.t = (key) => WORDS[mine.lang][key] || WORDS.en[key];

  // Every element marked data-words="key" gets the text of its key; data-words-label its label.
  mine.apply = function (name) {
    mine.lang = known(name) || browsers().map(known).find((c) => c) || 'en';
    document.documentElement.lang = mine.lang;
    for (const e of document.querySelectorAll('[data-words]')) e.textContent = mine.t(e.dataset.words);
    for (const e of document.querySelectorAll('[data-words-label]')) e.setAttribute('aria-label', mine.t(e.dataset.wordsLabel));
  };

  // The browser's languages for the program, as LANGUAGE lists them ("fr_FR:fr:en").
  mine.languageList = () => browsers().filter((l) => l).map((l) => l.replace('-', '_')).join(':');

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', () => mine.apply(''));
  else mine.apply('');
  return mine;
})();
