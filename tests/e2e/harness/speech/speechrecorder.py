# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""A speech server for Orca that speaks nothing: each utterance that Orca hands it, which a
synthesiser would say aloud, it writes to Orca's debug log instead, on a line of its own as

    SPEECH RECORDER: 'text'

with the text written as a Python string literal.

It starts no synthesiser and reaches no sound device. Orca loads it by its module name, as its
speech server factory, from the folder it lies in (this one alone, on PYTHONPATH). It serves
Orca 43, 48 and 51 alike; where they name a method differently, it answers to both names.
"""

from orca import debug, speechserver

_log = getattr(debug, "print_message", None) or debug.println  # Orca 48 on, or 43


def _record(text):
    _log(debug.LEVEL_INFO, f"SPEECH RECORDER: {text!r}", True)


def _key_name(event):
    """What a synthesiser says for a key: its name and any lock it turned on or off."""
    if hasattr(event, "get_key_name"):
        name, lock = event.get_key_name(), event.get_locking_state_string()
    else:
        name, lock = event.getKeyName(), event.getLockingStateString()
    return f"{name} {lock}".strip()


class SpeechServer(speechserver.SpeechServer):
    """The one server of this factory, made when Orca first asks for it."""

    _server = None
    INFO = ["Speech recorder", "speechrecorder"]

    @staticmethod
    def get_factory_name():
        return SpeechServer.INFO[0]

    @staticmethod
    def get_speech_servers():
        return [SpeechServer.get_speech_server()]

    @staticmethod
    def get_speech_server(info=None):
        if info not in (None, SpeechServer.INFO):
            return None
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    @staticmethod
    def shutdown_active_servers():
        SpeechServer._server = None

    def get_info(self):
        return SpeechServer.INFO

    def get_voice_families(self):
        return []

    def speak(self, text=None, acss=None, interrupt=True):
        if text:
            _record(text)

    def speak_character(self, character, acss=None, cap_style=None):
        _record(character)

    def speak_key_event(self, event, acss=None):
        _record(_key_name(event))

    def say_all(self, utterance_iterator, progress_callback):
        for context, _ in utterance_iterator:
            _record(context.utterance)
            progress_callback(context, speechserver.SayAllContext.COMPLETED)

    # Orca 43's names for the same.
    getFactoryName = get_factory_name
    getSpeechServers = get_speech_servers
    shutdownActiveServers = shutdown_active_servers
    getVoiceFamilies = get_voice_families
    getSpeechServer = get_speech_server
    getInfo = get_info
    speakCharacter = speak_character
    speakKeyEvent = speak_key_event
    sayAll = say_all
